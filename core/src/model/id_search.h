#pragma once
// Searches of id lists and id-keyed tables: exact byte comparison, the first
// match in table order.

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace model {

inline bool lists_id(const std::vector<std::string>& ids, std::string_view id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

template <class T>
const T* first_with_id(const std::vector<T>& table, std::string_view id) {
  for (const auto& r : table)
    if (r.id == id) return &r;
  return nullptr;
}

}  // namespace model
