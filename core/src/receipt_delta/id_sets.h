#pragma once
// The three ordered id sets that a comparison fills, and how they become the
// receipt's lists: ids in both created and deleted count as changed, an id
// created or deleted somewhere is not also changed, and an empty or
// oversized result names the document instead.

#include <set>
#include <string>
#include <string_view>

#include "json/value.h"
#include "receipt_delta/lists.h"

namespace receipt_delta {

// std::less<> on strings is plain byte order: "x10" before "x2".
using IdSet = std::set<std::string, std::less<>>;

struct IdSets {
  IdSet created;
  IdSet deleted;
  IdSet changed;
};

inline void add(IdSet& set, std::string_view id) {
  if (set.find(id) == set.end()) set.emplace(id);
}

// Steps after every member was visited: reconciling, the limit, the arrays.
Lists finish(IdSets sets, std::string_view document_id);

}  // namespace receipt_delta
