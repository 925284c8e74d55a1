#pragma once
// The key paths a tracking read reports, joined by ", " in the order a
// stored-document decoding lists them, or the reading message.

#include <string>
#include <string_view>

#include "records/api.h"

namespace playback_tests {

template <class T>
std::string tracked_paths(std::string_view text) {
  records::IgnoredKeySet ignored;
  auto v = records::from_json_tracked<T>(text, ignored);
  if (!v) return v.error().to_string();
  std::string out;
  for (const auto& p : ignored) {
    if (!out.empty()) out += ", ";
    out += p;
  }
  return out;
}

}  // namespace playback_tests
