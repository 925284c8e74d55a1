// The interval lists are built once per check, for the voices and players of
// held notes only, and each walk starts past the entries that end too early.
#include "persist/arpeggio_tiling.h"

#include <algorithm>
#include <unordered_set>

#include "model/score_time.h"

namespace persist::ties_detail {

using rational::Rational;

void ArpeggioTiling::build() {
  built_ = true;
  std::unordered_set<std::string_view> held_voices, held_players;
  for (const auto& tie : doc_.sustain_ties) {
    if (tie.kind != model::SustainTieKind::ArpeggioHold) continue;
    const auto it = events_.find(tie.from_event);
    if (it == events_.end()) continue;
    held_voices.insert(it->second->voice_id);
    if (const model::Staff* staff = parts_.staff_of_voice(it->second->voice_id))
      held_players.insert(staff->assignment_id);
  }
  for (const auto& s : doc_.staffs) ++staves_of_player_[s.assignment_id];
  for (const auto& shared : *doc_.events) {
    const model::Event& e = *shared;
    if (model::Event::is_grace(e)) continue;
    const bool in_voice = held_voices.contains(e.voice_id);
    const model::Staff* staff = parts_.staff_of_voice(e.voice_id);
    const bool in_player = staff && held_players.contains(staff->assignment_id);
    if (!in_voice && !in_player) continue;
    const auto start = model::time_at(doc_, e.measure_id, e.offset);
    if (!start) continue;
    const auto end = Rational::checked_add(*start, e.duration);
    if (!end) continue;  // an end that overflows leaves the event out
    if (in_voice) voices_[e.voice_id].entries.push_back({*start, *end, &e});
    if (in_player) players_[staff->assignment_id].entries.push_back({*start, *end, &e});
  }
  for (auto* lines : {&voices_, &players_}) {
    for (auto& [key, line] : *lines) {
      std::stable_sort(line.entries.begin(), line.entries.end(),
                       [](const Entry& a, const Entry& b) { return a.start < b.start; });
      line.max_end.reserve(line.entries.size());
      for (const auto& entry : line.entries)
        line.max_end.push_back(line.max_end.empty() ? entry.end : std::max(line.max_end.back(), entry.end));
    }
  }
}

ArpeggioTiling::Walk ArpeggioTiling::walk(const Timeline& line, Rational end, Rational to_time,
                                          const PitchMatcher& held, bool skip_silent) {
  // Entries before `first` all end at or before the held note's end; from
  // `last` on they start at or after the to time.
  const auto first = static_cast<std::size_t>(
      std::upper_bound(line.max_end.begin(), line.max_end.end(), end) - line.max_end.begin());
  const auto last = static_cast<std::size_t>(
      std::partition_point(line.entries.begin(), line.entries.end(),
                           [&](const Entry& x) { return x.start < to_time; }) -
      line.entries.begin());
  Walk result{.passed = true};
  Rational cursor = end;
  for (std::size_t i = first; i < last; ++i) {
    const Entry& entry = line.entries[i];
    if (!(entry.end > end)) continue;
    const model::Event& e = *entry.event;
    const bool note = e.kind == "note";
    if (!note) result.saw_non_note = true;
    if (!result.passed) continue;  // only the non-note finding is still wanted
    if (skip_silent) {
      if (!note || !(e.duration.n >= 1 && e.duration.d >= 1)) continue;
    } else if (!note || e.duration.n < 1) {
      result.passed = false;
      continue;
    }
    const bool restrike = std::any_of(e.pitches.begin(), e.pitches.end(), [&](const auto& p) { return held.has(p); });
    if (restrike || entry.start > cursor) {
      result.passed = false;
      continue;
    }
    cursor = std::max(cursor, entry.end);
  }
  result.passed = result.passed && cursor >= to_time;
  return result;
}

bool ArpeggioTiling::tiles(const model::Event& held_note, Rational end, Rational to_time,
                           std::span<const pitch::Pitch> held) {
  if (!built_) build();
  const PitchMatcher held_pitches(held);
  Walk by_voice;
  if (const auto it = voices_.find(held_note.voice_id); it != voices_.end()) {
    by_voice = walk(it->second, end, to_time, held_pitches, false);
    if (by_voice.passed) return true;
  }
  const model::Staff* staff = parts_.staff_of_voice(held_note.voice_id);
  if (!staff) return false;
  if (staves_of_player_[staff->assignment_id] <= 1 && by_voice.saw_non_note) return false;
  const auto it = players_.find(staff->assignment_id);
  if (it == players_.end()) return false;
  return walk(it->second, end, to_time, held_pitches, true).passed;
}

}  // namespace persist::ties_detail
