#include "persist/kit_tie_repair.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "json/value.h"
#include "persist/id_set.h"
#include "persist/ties.h"

namespace persist {
namespace {

constexpr std::string_view kDegradedTies = "degraded_ties";

struct BrokenTies {
  std::size_t count = 0;
  IdSet ids;
  std::string messages;  // joined with "; " in walk order
};

BrokenTies find_broken_ties(const model::Document& doc) {
  BrokenTies broken;
  std::unordered_map<std::string_view, const model::Event*> events;
  events.reserve(doc.events->size());
  for (const auto& e : *doc.events) events.try_emplace(e->id, &*e);  // first of a repeated id, as lookups do
  const auto find = [&](const std::string& id) -> const model::Event* {
    auto it = events.find(id);
    return it == events.end() ? nullptr : it->second;
  };
  for (const model::Tie& tie : doc.ties) {
    if (doc.tie_pitches.contains(tie.id)) continue;
    const model::Event* from = find(tie.from_event);
    const model::Event* to = find(tie.to_event);
    if (!from || !to || from->kind != "note" || to->kind != "note") continue;
    if (!from->pitches.empty() || !to->pitches.empty()) continue;
    if (!kit_pieces_differ(doc, *from, tie.to_event)) continue;
    if (broken.count++ > 0) broken.messages += "; ";
    broken.messages += fmt::format("converted_with_differences: bar {}, note {}: tie {} between two kit pieces broken on reopen",
                                   to->measure_id, tie.from_event, tie.id);
    broken.ids.insert(tie.id);
  }
  return broken;
}

// Counts never wrap: a sum past the representable range stops at its edge.
std::uint64_t add_count(const json::Value* count, std::size_t n) {
  const std::uint64_t base = count && count->kind() == json::Kind::Unsigned ? count->as_unsigned() : 0;
  const std::uint64_t room = std::numeric_limits<std::uint64_t>::max() - base;
  return base + std::min<std::uint64_t>(room, n);
}

json::Value add_difference(const json::Value* difference, std::size_t n) {
  __int128 base = 0;
  if (difference && difference->kind() == json::Kind::Unsigned) base = difference->as_unsigned();
  if (difference && difference->kind() == json::Kind::Negative) base = difference->as_negative();
  const __int128 sum = std::min<__int128>(base + static_cast<__int128>(n), std::numeric_limits<std::uint64_t>::max());
  if (sum < 0) return json::Value(static_cast<long long>(sum));
  return json::Value(static_cast<unsigned long long>(sum));
}

bool is_degraded_ties_row(const json::Value& row) {
  const json::Value* category = row.get("category");
  return category && category->is_string() && category->as_string() == kDegradedTies;
}

void record_in_import_report(model::Document& doc, const BrokenTies& broken) {
  auto row = std::find_if(doc.import_report.begin(), doc.import_report.end(), is_degraded_ties_row);
  if (row == doc.import_report.end()) {
    doc.import_report.emplace_back(json::Object::from_unsorted(std::vector<json::Object::Member>{
        {"category", json::Value(kDegradedTies)},
        {"message", json::Value(broken.messages)},
        {"source_count", json::Value(static_cast<unsigned long long>(broken.count))},
        {"imported_count", json::Value(0u)},
        {"difference", json::Value(static_cast<unsigned long long>(broken.count))},
        {"reported", json::Value(true)},
    }));
    return;
  }
  json::Object& fields = row->as_object();
  const json::Value* old_message = fields.find("message");
  std::string message = old_message && old_message->is_string() ? old_message->as_string() : std::string();
  if (!message.empty()) message += "; ";
  message += broken.messages;
  const std::uint64_t source_count = add_count(fields.find("source_count"), broken.count);
  json::Value difference = add_difference(fields.find("difference"), broken.count);
  fields.insert_or_assign("message", json::Value(std::move(message)));
  fields.insert_or_assign("source_count", json::Value(static_cast<unsigned long long>(source_count)));
  fields.insert_or_assign("difference", std::move(difference));
}

}  // namespace

std::size_t repair_kit_piece_ties(model::Document& doc) {
  // Without notation records no two notes show different kit pieces.
  if (doc.ties.empty() || doc.event_zudadava.empty()) return 0;
  // Only ties between unpitched notes can break; most scores have none.
  const auto unpitched_note = [](const model::SharedEvent& e) { return e->kind == "note" && e->pitches.empty(); };
  if (std::none_of(doc.events->begin(), doc.events->end(), unpitched_note)) return 0;
  BrokenTies broken = find_broken_ties(doc);
  if (broken.count == 0) return 0;
  std::erase_if(doc.ties, [&](const model::Tie& tie) { return contains(broken.ids, tie.id); });
  record_in_import_report(doc, broken);
  return broken.count;
}

}  // namespace persist
