#include "command/preview_rows.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include <fmt/format.h>

namespace command {
namespace {

using SortKey = std::array<std::optional<std::string_view>, 3>;

std::optional<std::string_view> text_member(const json::Value& row, std::string_view key) {
  const json::Value* v = row.get(key);
  if (!v || !v->is_string()) return std::nullopt;
  return std::string_view(v->as_string());
}

// None before every text; texts byte by byte, a proper prefix first.
bool member_less(const std::optional<std::string_view>& a, const std::optional<std::string_view>& b) {
  if (!a || !b) return !a && b;
  return json::key_less(*a, *b);
}

bool key_less(const SortKey& a, const SortKey& b) {
  for (std::size_t k = 0; k < a.size(); ++k) {
    if (member_less(a[k], b[k])) return true;
    if (member_less(b[k], a[k])) return false;
  }
  return false;
}

}  // namespace

json::Value preview_change(std::string id, std::string_view kind, std::string_view entity_kind,
                           std::string_view object_id, std::string_view field, json::Value before,
                           json::Value after, std::string_view reason_code) {
  return json::Value(json::Object{{"after", std::move(after)},
                                  {"before", std::move(before)},
                                  {"dependent_ids", json::Value(json::Array{})},
                                  {"entity_kind", json::Value(entity_kind)},
                                  {"field", json::Value(field)},
                                  {"id", json::Value(std::move(id))},
                                  {"kind", json::Value(kind)},
                                  {"object_id", json::Value(object_id)},
                                  {"reason_code", json::Value(reason_code)}});
}

std::vector<json::Value> changes_in_display_order(std::vector<json::Value> rows) {
  if (rows.size() >= 2) {
    // Keys read once per row; the rows move only once, into their place.
    std::vector<std::pair<SortKey, std::size_t>> order;
    order.reserve(rows.size());
    for (std::size_t k = 0; k < rows.size(); ++k)
      order.push_back({SortKey{text_member(rows[k], "entity_kind"), text_member(rows[k], "object_id"),
                               text_member(rows[k], "field")},
                       k});
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return key_less(a.first, b.first); });
    std::vector<json::Value> sorted;
    sorted.reserve(rows.size());
    for (const auto& [key, k] : order) sorted.push_back(std::move(rows[k]));
    rows = std::move(sorted);
  }
  for (std::size_t k = 0; k < rows.size(); ++k)
    if (rows[k].is_object()) rows[k].as_object().insert_or_assign("id", json::Value(fmt::format("change_{}", k + 1)));
  return rows;
}

}  // namespace command
