#include "command/tie_pitch_lists.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "command/pitch_order.h"

namespace command {
namespace {

// Answers "which new pitch does this listed pitch get on this note" without
// rescanning chords: each changed event's rows are indexed once, by pitch,
// keeping the first row of every pitch.
class ListedPitchChanges {
 public:
  ListedPitchChanges(const model::Document& doc, const PitchChangeMap& changes) : changes_(changes) {
    for (const auto& [row, _] : changes) events_.try_emplace(row.event_id, nullptr);
    std::size_t unresolved = events_.size();
    for (const auto& entry : *doc.events) {
      if (unresolved == 0) break;
      const auto it = events_.find(std::string_view(entry->id));
      if (it == events_.end() || it->second) continue;
      it->second = &*entry;
      --unresolved;
    }
  }

  const pitch::Pitch* new_pitch(std::string_view event_id, const pitch::Pitch& listed) {
    const auto event = events_.find(event_id);
    if (event == events_.end() || !event->second) return nullptr;
    const auto& first_rows = first_rows_of(*event->second);
    const auto row = first_rows.find(listed);
    if (row == first_rows.end()) return nullptr;
    const auto change = changes_.find(PitchRow{event->second->id, row->second});
    return change == changes_.end() ? nullptr : &change->second;
  }

 private:
  using FirstRows = std::map<pitch::Pitch, std::uint64_t, PitchLess>;

  const FirstRows& first_rows_of(const model::Event& event) {
    auto [it, inserted] = first_rows_.try_emplace(&event);
    if (inserted)
      for (std::uint64_t k = 0; k < event.pitches.size(); ++k) it->second.try_emplace(event.pitches[k], k);
    return it->second;
  }

  const PitchChangeMap& changes_;
  std::unordered_map<std::string_view, const model::Event*> events_;  // the first event of each changed id
  std::unordered_map<const model::Event*, FirstRows> first_rows_;
};

}  // namespace

void retie_pitch_rows(model::Document& doc, const PitchChangeMap& changes) {
  if (doc.tie_pitches.empty() || changes.empty()) return;
  ListedPitchChanges lookup(doc, changes);
  std::vector<std::pair<std::string, std::vector<pitch::Pitch>>> rewritten;
  for (const auto& tie : doc.ties) {
    const auto entry = doc.tie_pitches.find(tie.id);
    if (entry == doc.tie_pitches.end()) continue;
    const auto& listed = entry->second;
    std::vector<pitch::Pitch> next;
    std::set<pitch::Pitch, PitchLess> held;
    for (const auto& u : listed) {
      const pitch::Pitch* changed = lookup.new_pitch(tie.from_event, u);
      if (!changed) changed = lookup.new_pitch(tie.to_event, u);
      const pitch::Pitch& p = changed ? *changed : u;
      if (held.insert(p).second) next.push_back(p);
    }
    if (next != listed) rewritten.emplace_back(tie.id, std::move(next));
  }
  for (auto& [id, pitches] : rewritten) doc.tie_pitches[id] = std::move(pitches);
}

}  // namespace command
