#include "persist/events_stage.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include <fmt/format.h>

#include "persist/events_added.h"
#include "persist/events_bar_voice.h"
#include "persist/events_fit.h"
#include "persist/events_window.h"
#include "persist/ties_delta.h"
#include "persist/unique_ids.h"

namespace persist {

namespace {

using model::SharedEvent;

thread_local std::uint64_t EVENTS_WINDOW_HITS = 0;
thread_local std::uint64_t EVENTS_FULL_WALKS = 0;

bool same_voice_ids(const std::vector<std::string>& cached, const std::vector<model::Voice>& voices) {
  return std::equal(cached.begin(), cached.end(), voices.begin(), voices.end(),
                    [](const std::string& id, const model::Voice& v) { return id == v.id; });
}

// Whether the cache entry describes the same bars and voices as the document.
bool entry_fits(const CheckedEvents& entry, const model::Document& doc) {
  return entry.measures == doc.measures && same_voice_ids(entry.voice_ids, doc.voices);
}

// Keeps the entry's identity set, counts and flag for a table it vouches for.
void reuse(EventsStage& stage, CheckedEvents& entry) {
  stage.event_ids = std::move(entry.event_ids);
  stage.per_bar_voice = std::move(entry.per_bar_voice);
  stage.has_tuplets = entry.has_tuplets;
  stage.checked_measures = std::move(entry.measures);
  stage.checked_voice_ids = std::move(entry.voice_ids);
  stage.full_path = false;
}

// The value itself when nobody else holds it, else a copy to change. Every
// value held here was made non-const, so changing it in place is sound.
template <class T>
std::shared_ptr<T> unshared(std::shared_ptr<const T>&& held) {
  if (held.use_count() == 1) return std::const_pointer_cast<T>(std::move(held));
  return std::make_shared<T>(*held);
}

// Serves a window with removed or added events, or answers false for the full path.
bool serve_removed_and_added(EventsStage& stage, CheckedEvents& entry, const model::Document& doc,
                             const EventsWindow& w) {
  const auto& old_events = *entry.table;
  const auto& new_events = *doc.events;

  std::vector<std::string_view> removed_ids;
  removed_ids.reserve(w.removed.size());
  for (const std::size_t at : w.removed) removed_ids.push_back(old_events[at]->id);
  const auto was_removed = [&](std::string_view id) {
    return std::find(removed_ids.begin(), removed_ids.end(), id) != removed_ids.end();
  };
  std::vector<std::string_view> added_ids;
  added_ids.reserve(w.added.size());
  for (const std::size_t at : w.added) {
    const std::string_view id = new_events[at]->id;
    if (id.empty()) return false;
    if (contains(*entry.event_ids, id) && !was_removed(id)) return false;
    if (std::find(added_ids.begin(), added_ids.end(), id) != added_ids.end()) return false;
    added_ids.push_back(id);
  }

  // Counts of the touched bars and voices after the edit.
  const BarVoiceIndex index(doc);
  EventsPerBarVoice delta;  // signed change, kept in unsigned arithmetic
  for (const std::size_t at : w.removed) {
    const auto key = index.key_of(*old_events[at]);
    if (!key) return false;  // cannot happen while bars and voices are unchanged
    --delta[*key];
  }
  for (const std::size_t at : w.added)
    if (const auto key = index.key_of(*new_events[at])) ++delta[*key];
  EventsPerBarVoice events_in;
  for (const auto& [key, change] : delta) {
    const auto before = entry.per_bar_voice->find(key);
    events_in[key] = (before == entry.per_bar_voice->end() ? 0u : before->second) + change;
  }
  if (!added_events_hold(doc, index, w.added, events_in)) return false;

  auto ids = unshared(std::move(entry.event_ids));
  for (const std::string_view id : removed_ids) ids->erase(absl::string_view(id.data(), id.size()));
  for (const std::string_view id : added_ids) ids->emplace(id);
  auto counts = unshared(std::move(entry.per_bar_voice));
  for (const auto& [key, count] : events_in) {
    if (count == 0)
      counts->erase(key);
    else
      (*counts)[key] = count;
  }
  entry.event_ids = std::move(ids);
  entry.per_bar_voice = std::move(counts);
  reuse(stage, entry);
  for (const std::size_t at : w.added) stage.has_tuplets |= new_events[at]->tuplet.has_value();

  stage.window_path = true;
  stage.touched.reserve(w.removed.size() + w.added.size() + w.changed.size());
  for (const std::string_view id : removed_ids) stage.touched.emplace_back(id);
  for (const std::string_view id : added_ids) stage.touched.emplace_back(id);
  for (const std::size_t at : w.changed) stage.touched.push_back(new_events[at]->id);
  ++EVENTS_WINDOW_HITS;
  return true;
}

// Whether the cache entry vouches for the document's table, filling the stage if so.
bool serve_from_cache(EventsStage& stage, CheckedEvents& entry, const model::Document& doc) {
  if (!entry_fits(entry, doc)) return false;
  if (same_storage(entry.table, doc.events)) {
    reuse(stage, entry);
    return true;
  }
  const auto w = events_window(*entry.table, *doc.events);
  if (!w) return false;
  if (!w->removed.empty() || !w->added.empty()) return serve_removed_and_added(stage, entry, doc, *w);
  reuse(stage, entry);
  stage.window_path = true;
  stage.touched.reserve(w->changed.size());
  for (const std::size_t at : w->changed) stage.touched.push_back((*doc.events)[at]->id);
  return true;
}

std::string missing_bar_or_voice_message(std::string_view id) {
  return fmt::format("event {} refers to a missing bar or voice", id);
}

std::string invalid_tuplet_message(std::string_view id) {
  return fmt::format("event {} has an invalid tuplet timing record", id);
}

std::expected<void, std::string> begin_full_path(EventsStage& stage, const model::Document& doc) {
  ++EVENTS_FULL_WALKS;
  const auto& events = *doc.events;
  auto ids = unique_ids("event", events, [](const SharedEvent& e) -> const std::string& { return e->id; });
  if (!ids) return std::unexpected(std::move(ids.error()));

  const BarVoiceIndex index(doc);
  auto counts = std::make_shared<EventsPerBarVoice>();
  stage.event_keys.reserve(events.size());
  for (const SharedEvent& held : events) {
    const model::Event& e = *held;
    const auto key = index.key_of(e);
    if (!key) return std::unexpected(missing_bar_or_voice_message(e.id));
    if (e.tuplet) {
      if (!valid_tuplet_record(*e.tuplet)) return std::unexpected(invalid_tuplet_message(e.id));
      stage.has_tuplets = true;
    }
    stage.event_keys.push_back(*key);
    ++(*counts)[*key];
  }
  stage.event_ids = std::make_shared<IdSet>(std::move(*ids));
  stage.per_bar_voice = std::move(counts);
  stage.full_path = true;
  stage.window_path = false;
  return {};
}

}  // namespace

std::optional<CheckedEvents>& events_checked_slot() {
  thread_local std::optional<CheckedEvents> EVENTS_CHECKED;
  return EVENTS_CHECKED;
}

std::uint64_t events_window_hits() { return EVENTS_WINDOW_HITS; }
std::uint64_t events_full_walks() { return EVENTS_FULL_WALKS; }

std::expected<EventsStage, std::string> events_stage_begin(const model::Document& doc) {
  std::optional<CheckedEvents> entry = std::exchange(events_checked_slot(), std::nullopt);
  // A stage that fails leaves no delta from an earlier edit behind.
  ties_delta_slot().reset();
  EventsStage stage;
  if (entry) {
    stage.previous_table = entry->table;
    if (serve_from_cache(stage, *entry, doc)) return stage;
    // The window may have given up half-way; start over.
    stage = EventsStage{};
    stage.previous_table = std::move(entry->table);
  }
  if (auto full = begin_full_path(stage, doc); !full) return std::unexpected(std::move(full.error()));
  return stage;
}

Check events_stage_finish(const model::Document& doc, EventsStage& stage) {
  if (stage.full_path) {
    if (auto fit = check_bar_fit(doc, stage.event_keys); !fit) return fit;
    if (auto overlaps = check_voice_overlaps(doc, stage.event_keys); !overlaps) return overlaps;
    stage.event_keys = {};
  }

  CheckedEvents entry;
  entry.table = doc.events;
  if (stage.full_path) {
    entry.measures = doc.measures;
    entry.voice_ids.reserve(doc.voices.size());
    for (const model::Voice& v : doc.voices) entry.voice_ids.push_back(v.id);
  } else {
    entry.measures = std::move(stage.checked_measures);
    entry.voice_ids = std::move(stage.checked_voice_ids);
  }
  entry.event_ids = stage.event_ids;
  entry.per_bar_voice = std::move(stage.per_bar_voice);
  entry.has_tuplets = stage.has_tuplets;
  events_checked_slot() = std::move(entry);

  auto& delta = ties_delta_slot();
  if (stage.previous_table && stage.window_path && stage.touched.size() <= kEventsWindowLimit)
    delta = TiesDelta{stage.previous_table->weak(), doc.events.weak(), stage.touched};
  else
    delta.reset();
  return {};
}

}  // namespace persist
