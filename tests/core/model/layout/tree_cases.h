#pragma once
// Reading a record from a parsed value tree instead of text: the compact text
// written back, or the bare message.

#include <string>
#include <string_view>

#include "json/reader.h"
#include "records/api.h"

namespace layout_cases {

template <class T>
std::string tree_read_back(std::string_view text) {
  auto tree = json::parse(text);
  if (!tree) return "not JSON: " + tree.error().to_string();
  auto v = records::from_value<T>(*tree);
  if (!v) return v.error().to_string();
  return records::to_json(*v);
}

}  // namespace layout_cases
