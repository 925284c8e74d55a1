#include "receipt_delta/lists.h"

#include <cstddef>
#include <map>
#include <optional>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "model/document_json.h"
#include "model/shared_runs.h"
#include "model/fx_hasher.h"
#include "receipt_delta/compared_members.h"
#include "receipt_delta/id_sets.h"
#include "receipt_delta/json_form.h"
#include "receipt_delta/same_event.h"

namespace receipt_delta {

namespace {

using model::Document;
using DocumentFields = records::Describe<Document>;

// ---- the compared members, found by key among the document's fields

constexpr std::size_t kNoField = static_cast<std::size_t>(-1);

template <std::size_t... I>
consteval std::size_t field_index(std::string_view key, std::index_sequence<I...>) {
  std::size_t found = kNoField;
  ((std::get<I>(DocumentFields::fields).key == key ? (void)(found = I) : (void)0), ...);
  return found;
}

consteval std::size_t field_index(std::string_view key) {
  constexpr std::size_t n = std::tuple_size_v<std::remove_cvref_t<decltype(DocumentFields::fields)>>;
  return field_index(key, std::make_index_sequence<n>{});
}

template <std::size_t N>
consteval bool all_distinct(const std::array<std::string_view, N>& keys) {
  for (std::size_t i = 0; i < N; ++i)
    for (std::size_t j = i + 1; j < N; ++j)
      if (keys[i] == keys[j]) return false;
  return true;
}
static_assert(all_distinct(kRecordTables), "a table is listed twice");
static_assert(all_distinct(kKeyedMaps), "a map is listed twice");

// ---- JSON forms

const std::string* string_id(const json::Value& form) {
  const json::Value* id = form.get("id");
  return id != nullptr && id->is_string() ? &id->as_string() : nullptr;
}

// A table's records by the id their JSON form carries; a later record wins
// over an earlier one with the same id.
struct TableForms {
  std::vector<json::Value> written;  // reserved up front: the map points into it
  std::map<std::string_view, const json::Value*, std::less<>> by_id;
};

template <class T>
TableForms table_forms(const std::vector<T>& records) {
  TableForms forms;
  if constexpr (std::is_same_v<T, json::Value>) {
    // Already its own JSON form.
    for (const auto& r : records)
      if (const std::string* id = string_id(r)) forms.by_id.insert_or_assign(*id, &r);
  } else {
    forms.written.reserve(records.size());
    for (const auto& r : records) {
      auto form = json_form(r);
      if (!form) continue;
      const json::Value& kept = forms.written.emplace_back(std::move(*form));
      if (const std::string* id = string_id(kept)) forms.by_id.insert_or_assign(*id, &kept);
    }
  }
  return forms;
}

template <class T>
void compare_table(const std::vector<T>& before, const std::vector<T>& after, IdSets& sets) {
  if (before == after) return;
  const TableForms b = table_forms(before);
  const TableForms a = table_forms(after);
  // Both maps are in id order: one walk finds every difference.
  auto bi = b.by_id.begin();
  auto ai = a.by_id.begin();
  while (bi != b.by_id.end() || ai != a.by_id.end()) {
    if (ai == a.by_id.end() || (bi != b.by_id.end() && bi->first < ai->first)) {
      add(sets.deleted, bi->first);
      ++bi;
    } else if (bi == b.by_id.end() || ai->first < bi->first) {
      add(sets.created, ai->first);
      ++ai;
    } else {
      if (!(*bi->second == *ai->second)) add(sets.changed, ai->first);
      ++bi;
      ++ai;
    }
  }
}

template <std::size_t K>
void compare_record_table(const Document& before, const Document& after, IdSets& sets) {
  constexpr std::size_t I = field_index(kRecordTables[K]);
  static_assert(I != kNoField, "a compared table is not a member of the document");
  using Field = std::remove_cvref_t<decltype(std::get<I>(DocumentFields::fields))>;
  using Member = typename Field::member_type;
  static_assert(std::is_same_v<typename Field::codec, records::Codec<Member>>,
                "a compared table is written by its records' own codec");
  constexpr auto member = std::get<I>(DocumentFields::fields).member;
  compare_table(before.*member, after.*member, sets);
}

template <std::size_t... K>
void compare_record_tables(const Document& before, const Document& after, IdSets& sets,
                           std::index_sequence<K...>) {
  (compare_record_table<K>(before, after, sets), ...);
}

// ---- keyed maps: every key whose value differs is a changed id

template <class Map>
void compare_keyed_map(const Map& before, const Map& after, IdSets& sets) {
  if (before == after) return;
  for (const auto& [key, value] : before) {
    auto it = after.find(key);
    if (it == after.end() || !(it->second == value)) add(sets.changed, key);
  }
  for (const auto& [key, value] : after)
    if (before.find(key) == before.end()) add(sets.changed, key);
}

template <std::size_t K>
void compare_keyed_map(const Document& before, const Document& after, IdSets& sets) {
  constexpr std::size_t I = field_index(kKeyedMaps[K]);
  static_assert(I != kNoField, "a compared map is not a member of the document");
  constexpr auto member = std::get<I>(DocumentFields::fields).member;
  compare_keyed_map(before.*member, after.*member, sets);
}

template <std::size_t... K>
void compare_keyed_maps(const Document& before, const Document& after, IdSets& sets, std::index_sequence<K...>) {
  (compare_keyed_map<K>(before, after, sets), ...);
}

// ---- the shared events table

void compare_events(const model::EventsTable& before_table, const model::EventsTable& after_table, IdSets& sets) {
  if (same_storage(before_table, after_table)) return;
  const auto& before = *before_table;
  const auto& after = *after_table;
  // Untouched events at both ends are the very same shared records: only the
  // stretch between the first and the last touched one is compared.
  const std::size_t first = model::shared_run(before.data(), after.data(), std::min(before.size(), after.size()));
  const std::size_t tail = model::shared_run_back(before.data() + before.size(), after.data() + after.size(),
                                                  std::min(before.size(), after.size()) - first);
  const std::size_t before_end = before.size() - tail;
  const std::size_t after_end = after.size() - tail;
  if (first == before_end && first == after_end) return;

  model::FxHashMap<std::string_view, const model::SharedEvent*> before_by_id;
  before_by_id.reserve(before_end - first);
  for (std::size_t i = first; i < before_end; ++i) before_by_id.insert_or_assign(before[i]->id, &before[i]);
  model::FxHashSet<std::string_view> after_ids;
  after_ids.reserve(after_end - first);
  for (std::size_t i = first; i < after_end; ++i) after_ids.insert(after[i]->id);

  for (std::size_t i = first; i < after_end; ++i) {
    const model::SharedEvent& event = after[i];
    auto it = before_by_id.find(std::string_view(event->id));
    if (it == before_by_id.end()) add(sets.created, event->id);
    else if (!same_event(*it->second, event)) add(sets.changed, event->id);
  }
  for (std::size_t i = first; i < before_end; ++i)
    if (!after_ids.contains(std::string_view(before[i]->id))) add(sets.deleted, before[i]->id);
}

}  // namespace

Lists lists(const Document& before, const Document& after) {
  IdSets sets;
  compare_events(before.events, after.events, sets);
  compare_record_tables(before, after, sets, std::make_index_sequence<kRecordTables.size()>{});
  compare_keyed_maps(before, after, sets, std::make_index_sequence<kKeyedMaps.size()>{});
  return finish(std::move(sets), after.document_id);
}

}  // namespace receipt_delta
