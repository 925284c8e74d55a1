#pragma once
// Drivers of this family's record tests beside the shared ones: a record read
// through any codec (text or parsed value) and written back, and the key paths
// a tracking read reports, joined by ", " in the order a stored-document
// decoding lists them; each gives the reading message instead on failure.

#include <string>
#include <string_view>

#include "json/reader.h"
#include "records/api.h"

namespace playback_tests {

template <class T, class C = records::Codec<T>>
std::string text_back(std::string_view text) {
  auto v = records::from_json<T, C>(text);
  return v ? records::to_json<T, C>(*v) : v.error().to_string();
}

template <class T, class C = records::Codec<T>>
std::string value_back(std::string_view text) {
  auto tree = json::parse(text);
  if (!tree) return "not JSON: " + tree.error().to_string();
  auto v = records::from_value<T, C>(*tree);
  return v ? records::to_json<T, C>(*v) : v.error().to_string();
}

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
