#include "command/pitch_reference.h"

#include <fmt/format.h>

#include <limits>
#include <optional>

#include "model/event_index.h"

namespace command {
namespace {

// An optional single "+" and then at least one decimal digit, within 64 bits.
std::optional<std::uint64_t> parse_row_index(std::string_view text) {
  if (text.starts_with('+')) text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const auto digit = static_cast<std::uint64_t>(c - '0');
    if (value > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

}  // namespace

std::expected<PitchRow, Fail> resolve_pitch(const model::EventsTable& events, std::string_view reference) {
  const auto missing = [&] {
    return std::unexpected(fail("missing_target", fmt::format("no pitch {} in this document", reference)));
  };
  const auto split = reference.rfind("_p");
  if (split == std::string_view::npos) return missing();
  const std::string_view event_id = reference.substr(0, split);
  const auto index = parse_row_index(reference.substr(split + 2));
  if (!index) return missing();
  const model::Event* found = nullptr;
  // Without repeated ids the first event of that id is the only candidate.
  if (const auto by_id = model::event_index(events); !by_id->has_repeats()) {
    const auto at = by_id->find(*events, event_id);
    if (at && (*events)[*at]->pitches.size() > *index) found = &*(*events)[*at];
    if (!found) return missing();
    return PitchRow{found->id, *index};
  }
  for (const auto& entry : *events) {
    if (entry->id != event_id || entry->pitches.size() <= *index) continue;
    if (found)
      return std::unexpected(
          fail("ambiguous_assignment", fmt::format("pitch id {} matches several events", reference)));
    found = &*entry;
  }
  if (!found) return missing();
  return PitchRow{found->id, *index};
}

}  // namespace command
