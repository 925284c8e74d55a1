#pragma once
// A set of record identities, looked up by view without copying the key.

#include <string>
#include <string_view>

#include <absl/container/flat_hash_set.h>

namespace persist {

using IdSet = absl::flat_hash_set<std::string>;

// The system's absl has its own string_view type; lookups by view go through it.
inline bool contains(const IdSet& set, std::string_view id) {
  return set.contains(absl::string_view(id.data(), id.size()));
}

}  // namespace persist
