#pragma once
// The created, deleted and changed record ids of a command: two versions of a
// document compared member by member, cheaply where the versions still share
// storage. A pure comparison: neither document changes and nothing is kept.

#include <array>
#include <cstddef>
#include <string>
#include <utility>

#include "json/value.h"
#include "model/document.h"

namespace receipt_delta {

// At most this many ids in the three lists together; a larger change, or one
// that touched no compared record, is reported as the document's id alone.
inline constexpr std::size_t kMaxIds = 1024;

// ("created_ids", [...]), ("deleted_ids", [...]), ("changed_ids", [...]) in
// that order, each an array of id strings sorted byte-wise without repeats.
using Lists = std::array<std::pair<std::string, json::Value>, 3>;

Lists lists(const model::Document& before, const model::Document& after);

}  // namespace receipt_delta
