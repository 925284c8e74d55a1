#pragma once
// A deliberately plain version of the receipt id lists, to check the fast one
// against: both documents written whole as JSON values, then every compared
// member matched by id (tables) or by key (maps), no short-cuts anywhere.

#include <set>
#include <string>
#include <string_view>

#include "json/value.h"
#include "model/document.h"
#include "model/document_json.h"
#include "receipt_delta/compared_members.h"
#include "receipt_delta/lists.h"
#include "records/api.h"

namespace receipt_lists_reference {

// A table's records by their string "id"; the later of two with one id wins.
inline std::map<std::string, json::Value> by_id(const json::Value& document, std::string_view member) {
  std::map<std::string, json::Value> out;
  const json::Value* table = document.get(member);
  if (table == nullptr || !table->is_array()) return out;
  for (const json::Value& record : table->as_array()) {
    const json::Value* id = record.get("id");
    if (id != nullptr && id->is_string()) out.insert_or_assign(id->as_string(), record);
  }
  return out;
}

inline receipt_delta::Lists lists(const model::Document& before, const model::Document& after) {
  const json::Value b = records::to_value(before);
  const json::Value a = records::to_value(after);
  std::set<std::string> created, deleted, changed;

  auto compare_table = [&](std::string_view member) {
    const auto old_records = by_id(b, member);
    const auto new_records = by_id(a, member);
    for (const auto& [id, record] : new_records) {
      auto it = old_records.find(id);
      if (it == old_records.end()) created.insert(id);
      else if (!(it->second == record)) changed.insert(id);
    }
    for (const auto& [id, record] : old_records)
      if (!new_records.contains(id)) deleted.insert(id);
  };
  compare_table(receipt_delta::kEventsMember);
  for (std::string_view member : receipt_delta::kRecordTables) compare_table(member);

  static const json::Value kNoMap = json::Value(json::Object{});
  for (std::string_view member : receipt_delta::kKeyedMaps) {
    const json::Value* old_map = b.get(member);
    const json::Value* new_map = a.get(member);
    if (old_map == nullptr) old_map = &kNoMap;
    if (new_map == nullptr) new_map = &kNoMap;
    for (const auto& [key, value] : old_map->as_object()) {
      const json::Value* other = new_map->get(key);
      if (other == nullptr || !(*other == value)) changed.insert(key);
    }
    for (const auto& [key, value] : new_map->as_object())
      if (old_map->get(key) == nullptr) changed.insert(key);
  }

  std::set<std::string> moved;
  for (const auto& id : created)
    if (deleted.contains(id)) moved.insert(id);
  for (const auto& id : moved) {
    created.erase(id);
    deleted.erase(id);
    changed.insert(id);
  }
  std::erase_if(changed, [&](const std::string& id) { return created.contains(id) || deleted.contains(id); });
  const std::size_t total = created.size() + deleted.size() + changed.size();
  if (total == 0 || total > receipt_delta::kMaxIds) {
    created.clear();
    deleted.clear();
    changed = {after.document_id};
  }
  auto array = [](const std::set<std::string>& ids) {
    json::Array out;
    for (const auto& id : ids) out.emplace_back(id);
    return json::Value(std::move(out));
  };
  return receipt_delta::Lists{{{"created_ids", array(created)},
                               {"deleted_ids", array(deleted)},
                               {"changed_ids", array(changed)}}};
}

}  // namespace receipt_lists_reference
