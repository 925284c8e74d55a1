#pragma once
// A driver of this family's record tests beside the shared ones: the key paths
// a tracking read reports, joined by ", " in the order a stored-document
// decoding lists them, or the reading message on failure.

#include <string>
#include <string_view>

#include "records/api.h"

namespace playback_tests {

template <class T, class C = records::Codec<T>>
std::string tracked_paths(std::string_view text) {
  records::IgnoredKeySet ignored;
  auto v = records::from_json_tracked<T, C>(text, ignored);
  if (!v) return v.error().to_string();
  std::string out;
  for (const auto& p : ignored) {
    if (!out.empty()) out += ", ";
    out += p;
  }
  return out;
}

}  // namespace playback_tests
