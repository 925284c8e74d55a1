#include "engraving/engrave_threads.h"

#include <sched.h>

#include <charconv>
#include <cstdlib>
#include <system_error>
#include <thread>

namespace engraving {

std::optional<std::size_t> available_processors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    const int count = CPU_COUNT(&set);
    if (count > 0) return static_cast<std::size_t>(count);
  }
  // More processors than a cpu_set_t holds, or no affinity support.
  if (const unsigned count = std::thread::hardware_concurrency(); count > 0) return count;
  return std::nullopt;
}

std::optional<std::uint64_t> parse_thread_count(std::string_view text) {
  if (text.starts_with('+')) text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  std::uint64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::uint64_t engrave_threads() {
  static const std::uint64_t processors = available_processors().value_or(1);
  if (const char* value = std::getenv(kEngraveThreadsVar)) {
    if (const auto parsed = parse_thread_count(value)) return *parsed;
  }
  return processors;
}

}  // namespace engraving
