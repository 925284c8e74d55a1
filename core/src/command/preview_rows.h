#pragma once
// Previewed change rows: one row per changed field or record of a preview,
// and the order in which a review shows them.

#include <string>
#include <string_view>
#include <vector>

#include "json/value.h"

namespace command {

// {after, before, dependent_ids: [], entity_kind, field, id, kind, object_id,
//  reason_code}; `kind` is "create", "modify" or "delete".
json::Value preview_change(std::string id, std::string_view kind, std::string_view entity_kind,
                           std::string_view object_id, std::string_view field, json::Value before,
                           json::Value after, std::string_view reason_code);

// Stable-sorted by (entity_kind, object_id, field), a missing or non-text
// member first, then numbered "change_1", "change_2", ... in that order.
std::vector<json::Value> changes_in_display_order(std::vector<json::Value> rows);

}  // namespace command
