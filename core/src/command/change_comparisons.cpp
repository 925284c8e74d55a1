#include "command/change_comparisons.h"

#include <fmt/format.h>

#include <set>
#include <string_view>

#include "model/fx_hasher.h"
#include "receipt_delta/same_event.h"

namespace command {

std::vector<std::string> changed_event_ids(const model::Document& before, const model::Document& after) {
  model::FxHashMap<std::string_view, const model::SharedEvent*> before_by_id;
  before_by_id.reserve(before.events->size());
  for (const auto& e : *before.events) before_by_id.insert_or_assign(e->id, &e);
  model::FxHashSet<std::string_view> after_ids;
  after_ids.reserve(after.events->size());
  for (const auto& e : *after.events) after_ids.insert(e->id);

  std::vector<std::string> out;
  for (const auto& e : *after.events) {
    auto it = before_by_id.find(std::string_view(e->id));
    if (it == before_by_id.end() || !receipt_delta::same_event(*it->second, e)) out.push_back(e->id);
  }
  for (const auto& e : *before.events)
    if (!after_ids.contains(std::string_view(e->id))) out.push_back(e->id);
  return out;
}

namespace {

// The "code" texts of a side's "proofreading_items", joined with "+".
std::string item_codes(const json::Value& side) {
  std::string out;
  const json::Value* items = side.get("proofreading_items");
  if (items == nullptr || !items->is_array()) return out;
  for (const json::Value& item : items->as_array()) {
    const json::Value* code = item.get("code");
    if (code == nullptr || !code->is_string()) continue;
    if (!out.empty()) out += '+';
    out += code->as_string();
  }
  return out;
}

bool member_differs(const json::Value& first, const json::Value& second, std::string_view name) {
  const json::Value* a = first.get(name);
  const json::Value* b = second.get(name);
  if (a == nullptr || b == nullptr) return a != b;
  return !(*a == *b);
}

}  // namespace

std::string differing_top_level_keys(const json::Value& first, const json::Value& second) {
  std::set<std::string_view> names;  // byte order, each once
  for (const json::Value* side : {&first, &second}) {
    if (!side->is_object()) continue;
    for (const auto& [name, value] : side->as_object())
      if (member_differs(first, second, name)) names.insert(name);
  }
  std::string out;
  for (std::string_view name : names) {
    if (!out.empty()) out += ", ";
    if (name == "proofreading_items")
      out += fmt::format("{} [{}] -> [{}]", "proofreading_items", item_codes(first), item_codes(second));
    else
      out += name;
  }
  return out;
}

}  // namespace command
