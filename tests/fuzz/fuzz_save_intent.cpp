// Fuzz target: reading a save intent must take any bytes without crashing,
// hanging or reading out of bounds, refuse with its own prefix, and whatever
// it accepts must be written back as the compact form that reads the same.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "persist/save_intent.h"

namespace {

[[noreturn]] void fail(std::string_view what, std::string_view detail, std::string_view text) {
  std::fprintf(stderr, "%.*s: %.*s\ninput: %.*s\n", static_cast<int>(what.size()), what.data(),
               static_cast<int>(detail.size()), detail.data(), static_cast<int>(text.size()), text.data());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto intent = persist::parse_save_intent(text);
  if (!intent) {
    if (!intent.error().starts_with("invalid save intent: ")) fail("refusal prefix", intent.error(), text);
    return 0;
  }
  auto written = persist::save_intent_json(*intent);
  if (!written) fail("serialize", written.error(), text);
  if (!written->starts_with(R"({"operation_id":)") || !written->ends_with('}')) fail("written shape", *written, text);
  auto back = persist::parse_save_intent(*written);
  if (!back) fail("read back", back.error(), text);
  if (!(*back == *intent)) fail("read back differs", *written, text);
  return 0;
}
