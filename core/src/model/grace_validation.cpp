#include "model/grace_validation.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/core.h>

#include "model/chord_lookups.h"
#include "model/document.h"
#include "model/event_notation.h"
#include "model/id_search.h"
#include "model/measure_clock.h"
#include "model/score_time.h"
#include "model/shared_runs.h"

namespace zudadava {
namespace {

using rational::Rational;

constexpr std::array<std::string_view, 17> kNoteheadShapes{
    "normal",         "x",     "slash",         "cross",      "square",   "diamond", "slashed", "circled", "triangle",
    "inverted triangle", "left triangle", "circle-x", "arrow up", "arrow down", "none", "mi", "so",
};

constexpr std::array<std::string_view, 4> kEventFlags{"grace", "hidden", "cue_size", "authored_exception"};

// Steal shares are percentages in floating point; this slack absorbs the
// rounding of proportional default shares that add up to exactly 100.
constexpr double kShareLimit = 100.000000001;

bool is_notehead_shape(std::string_view name) { return std::ranges::find(kNoteheadShapes, name) != kNoteheadShapes.end(); }

bool is_step_letter(std::string_view step) { return step.size() == 1 && step[0] >= 'A' && step[0] <= 'G'; }

double as_double(Rational r) { return static_cast<double>(r.n) / static_cast<double>(r.d); }

using Failure = std::unexpected<std::string>;

template <class... A>
Failure fail(fmt::format_string<A...> text, A&&... args) {
  return Failure(fmt::format(text, std::forward<A>(args)...));
}

// The state of the last document that passed the full check on this thread.
struct AcceptedState {
  model::EventsTable events;
  std::vector<model::DrumMapEntry> drum_maps;
  std::vector<std::string> assignment_ids;
  EventZudadavaTable event_zudadava;
  std::vector<model::Tie> ties;
  std::map<std::string, std::vector<pitch::Pitch>> tie_pitches;
  std::vector<json::Value> guitar_techniques;
  std::vector<model::Measure> measures;
  std::vector<model::TimingTrack> timing_tracks;
};

thread_local std::optional<AcceptedState> graces_checked;
thread_local std::uint64_t graces_delta_hit_count = 0;

std::vector<std::string> assignment_ids_of(const model::Document& doc) {
  std::vector<std::string> ids;
  ids.reserve(doc.assignments.size());
  for (const auto& a : doc.assignments) ids.push_back(a.id);
  return ids;
}

bool same_assignment_ids(const std::vector<std::string>& ids, const model::Document& doc) {
  return std::ranges::equal(ids, doc.assignments, {}, {}, &model::Assignment::id);
}

bool same_tables(const AcceptedState& s, const model::Document& doc) {
  return s.drum_maps == doc.drum_maps && s.ties == doc.ties && s.guitar_techniques == doc.guitar_techniques &&
         s.measures == doc.measures && s.timing_tracks == doc.timing_tracks && same_assignment_ids(s.assignment_ids, doc) &&
         s.tie_pitches == doc.tie_pitches && s.event_zudadava == doc.event_zudadava;
}

// Fields whose change could break a grace pairing or a donor duration.
bool same_timing_fields(const model::Event& a, const model::Event& b) {
  return a.id == b.id && a.measure_id == b.measure_id && a.voice_id == b.voice_id && a.offset == b.offset &&
         a.duration == b.duration && a.tuplet == b.tuplet && a.flags == b.flags;
}

// Whether the events changed only in ways no rule reads: positions holding
// other shared events must keep their timing fields, must not be graces and
// must not be any grace's principal.
bool events_unchanged_for_graces(const AcceptedState& s, const model::Document& doc) {
  if (same_storage(s.events, doc.events)) return true;
  const auto& before = *s.events;
  const auto& now = *doc.events;
  if (before.size() != now.size()) return false;
  model::FxHashSet<std::string_view> changed;
  for (std::size_t i = 0; i < now.size(); ++i) {
    i += model::shared_run(before.data() + i, now.data() + i, now.size() - i);
    if (i == now.size()) break;
    const model::Event& was = *before[i];
    const model::Event& is = *now[i];
    if (!same_timing_fields(was, is) || model::Event::is_grace(is)) return false;
    changed.insert(is.id);
  }
  if (changed.empty()) return true;
  return std::ranges::none_of(doc.event_zudadava, [&](const auto& entry) {
    return entry.second.grace && changed.contains(entry.second.grace->anchor_event_id);
  });
}

// Events by id, the first of a repeated id winning; built on first need.
class EventsIndex {
 public:
  explicit EventsIndex(const model::Document& doc) : doc_(doc) {}

  const model::Event* find(std::string_view id) {
    if (!built_) {
      by_id_.reserve(doc_.events->size());
      for (const auto& e : *doc_.events) by_id_.emplace(std::string_view(e->id), &*e);
      built_ = true;
    }
    const auto it = by_id_.find(id);
    return it == by_id_.end() ? nullptr : it->second;
  }

 private:
  const model::Document& doc_;
  bool built_ = false;
  model::FxHashMap<std::string_view, const model::Event*> by_id_;
};

struct GraceGroup {
  std::string_view anchor_event_id;
  bool after = false;
  std::vector<std::pair<const model::Event*, const Grace*>> members;
};

std::expected<void, std::string> check_drum_maps(const model::Document& doc) {
  model::FxHashSet<std::pair<std::string_view, std::string_view>> seen;
  for (const auto& row : doc.drum_maps) {
    if (!seen.emplace(row.assignment_id, row.instrument_ref).second)
      return fail("duplicate drum map entry for {}", row.instrument_ref);
    if (!is_notehead_shape(row.notehead))
      return fail("drum map {} has an unknown notehead shape {}", row.instrument_ref, row.notehead);
    if (!is_step_letter(row.display_step))
      return fail("drum map {} has an invalid display_step {}", row.instrument_ref, row.display_step);
    if (row.display_octave < 0 || row.display_octave > 9)
      return fail("drum map {} has display_octave outside 0..9", row.instrument_ref);
    if (row.midi_key < 0 || row.midi_key > 127) return fail("drum map {} has midi_key outside 0..127", row.instrument_ref);
    if (!model::first_with_id(doc.assignments, row.assignment_id))
      return fail("drum map {} names a missing assignment {}", row.instrument_ref, row.assignment_id);
  }
  return {};
}

// Each flag from the vocabulary, none twice; with at most four legal flags
// a short list is compared directly.
bool flags_legal(const std::vector<std::string>& flags) {
  if (flags.size() > kEventFlags.size()) return false;
  for (std::size_t i = 0; i < flags.size(); ++i) {
    if (std::ranges::find(kEventFlags, flags[i]) == kEventFlags.end()) return false;
    if (std::find(flags.begin(), flags.begin() + static_cast<std::ptrdiff_t>(i), flags[i]) != flags.begin() + static_cast<std::ptrdiff_t>(i))
      return false;
  }
  return true;
}

bool in_range_percent(const std::optional<Rational>& share) {
  if (!share) return true;
  return share->n >= 0 && static_cast<std::int64_t>(share->n) <= 100 * static_cast<std::int64_t>(share->d);
}

bool has_tie_at(const model::Document& doc, std::string_view event_id) {
  return std::ranges::any_of(doc.ties,
                             [&](const model::Tie& t) { return t.from_event == event_id || t.to_event == event_id; });
}

std::expected<void, std::string> check_grace(const model::Document& doc, const model::Event& event, const Grace& g,
                                             EventsIndex& index,
                                             model::FxHashSet<std::pair<std::string_view, std::uint16_t>>& orders) {
  const model::Event* principal = index.find(g.anchor_event_id);
  if (!principal) return fail("grace {} has a missing principal anchor", event.id);
  const bool shown = !event.pitches.empty() || unpitched_display(doc, event.id) != nullptr;
  if (event.kind != "note" || !shown || principal->kind != "note" || model::Event::is_grace(*principal) ||
      principal->voice_id != event.voice_id || principal->measure_id != event.measure_id ||
      !(principal->offset == event.offset))
    return fail("grace {} must be a pitched sub-column at its principal note in the same voice", event.id);
  for (const auto& p : event.pitches) {
    if (const auto step = pitch::Pitch::step_index(p); !step) return fail("invalid grace pitch: {}", pitch::to_text(step.error()));
    if (p.alter.d <= 0) return fail("invalid grace pitch alteration in {}", event.id);
  }
  if (g.after) {
    if (std::ranges::any_of(doc.ties, [&](const model::Tie& t) { return t.from_event == principal->id; }))
      return fail("attach after-grace to the end of a tied chain, not its start");
  } else if (model::is_full_tie_continuation(doc, *principal)) {
    return fail("attach grace to the start of a tied chain, not a continuation");
  }
  if (!orders.emplace(g.anchor_event_id, g.order).second) return fail("duplicate grace order at {}", g.anchor_event_id);
  if (!in_range_percent(g.steal_time_previous) || !in_range_percent(g.steal_time_following))
    return fail("grace steal-time percentage must be in 0..100");
  if (g.make_time && g.make_time->n < 1) return fail("grace make-time must be positive");
  if (has_tie_at(doc, event.id)) return fail("grace ties are not metrical sustain relations");
  return {};
}

std::expected<void, std::string> check_events(const model::Document& doc, EventsIndex& index,
                                              std::vector<GraceGroup>& groups) {
  model::FxHashSet<std::pair<std::string_view, std::uint16_t>> orders;
  std::map<std::pair<std::string_view, bool>, std::size_t> group_of;
  for (const auto& shared : *doc.events) {
    const model::Event& event = *shared;
    if (!flags_legal(event.flags)) return fail("event {} has an unknown or duplicate notation flag", event.id);
    if (const auto head = notehead(doc, event.id); head && !is_notehead_shape(*head))
      return fail("event {} has an unknown notehead shape {}", event.id, *head);
    if (event.duration.n < 1) return fail("event {} needs a positive notated duration", event.id);
    const Grace* g = grace(doc, event.id);
    if (model::Event::is_grace(event) != (g != nullptr))
      return fail("event {} grace flag and timing record disagree", event.id);
    if (!g) continue;
    if (auto checked = check_grace(doc, event, *g, index, orders); !checked) return checked;
    const auto key = std::pair<std::string_view, bool>(g->anchor_event_id, g->after);
    auto [slot, fresh] = group_of.emplace(key, groups.size());
    if (fresh) groups.push_back(GraceGroup{g->anchor_event_id, g->after, {}});
    groups[slot->second].members.emplace_back(&event, g);
  }
  return {};
}

// The score times at which non-grace events of each voice end, gathered on
// first need: a before-group that steals time needs a note of its voice
// ending where its principal starts.
class DonorEnds {
 public:
  explicit DonorEnds(const model::Document& doc) : doc_(doc) {}

  bool ends_at(std::string_view voice_id, Rational time) {
    if (!built_) build();
    const auto reduced = Rational::from_i128(time.n, time.d);
    return reduced && ends_.contains(Key(voice_id, {reduced->n, reduced->d}));
  }

 private:
  using Key = std::pair<std::string_view, std::pair<std::int32_t, std::int32_t>>;

  void build() {
    built_ = true;
    ends_.reserve(doc_.events->size());
    for (const auto& shared : *doc_.events) {
      const model::Event& e = *shared;
      if (model::Event::is_grace(e)) continue;
      const auto start = model::time_at(doc_, e.measure_id, e.offset);
      const auto end = start ? Rational::checked_add(*start, e.duration) : std::nullopt;
      // Sums are reduced with a positive denominator, so equal times have
      // equal fields.
      if (end) ends_.emplace(e.voice_id, std::pair(end->n, end->d));
    }
  }

  const model::Document& doc_;
  bool built_ = false;
  model::FxHashSet<Key> ends_;
};

std::expected<void, std::string> check_group(const model::Document& doc, const GraceGroup& group, EventsIndex& index,
                                             DonorEnds& donors) {
  double notated = 0;
  for (const auto& [event, g] : group.members) notated += as_double(event->duration);
  double previous = 0, following = 0;
  for (const auto& [event, g] : group.members) {
    previous += g->steal_time_previous ? as_double(*g->steal_time_previous) : 0.0;
    if (g->steal_time_following)
      following += as_double(*g->steal_time_following);
    else if (!g->steal_time_previous && !g->make_time)
      following += 25.0 * as_double(event->duration) / notated;
  }
  if (previous > kShareLimit || following > kShareLimit)
    return fail("grace group at {} steals more than its donor duration", group.anchor_event_id);
  if (previous > 0 && !group.after) {
    const model::Event* principal = index.find(group.anchor_event_id);
    const auto time = principal ? model::time_at(doc, principal->measure_id, principal->offset) : std::nullopt;
    if (!time) return fail("invalid grace principal time");
    if (!donors.ends_at(principal->voice_id, *time))
      return fail("grace group at {} has no preceding duration to steal", group.anchor_event_id);
  }
  return {};
}

std::expected<void, std::string> full_check(const model::Document& doc) {
  // Score times of every event are asked for below; a clock answers them
  // from its tables, and a caller's clock is used as it is.
  std::optional<model::MeasureClockScope> clock;
  if (!model::installed_clock(doc)) clock.emplace(model::measure_clock_scope(doc));
  if (auto ok = check_drum_maps(doc); !ok) return ok;
  EventsIndex index(doc);
  std::vector<GraceGroup> groups;
  if (auto ok = check_events(doc, index, groups); !ok) return ok;
  DonorEnds donors(doc);
  for (const auto& group : groups)
    if (auto ok = check_group(doc, group, index, donors); !ok) return ok;
  for (const auto& [event_id, entry] : doc.event_zudadava)
    if (!index.find(event_id)) return fail("zudadava has missing event {}", event_id);
  return {};
}

}  // namespace

std::expected<void, std::string> validate_graces(const model::Document& doc) {
  if (graces_checked && same_tables(*graces_checked, doc) && events_unchanged_for_graces(*graces_checked, doc)) {
    ++graces_delta_hit_count;
    graces_checked->events = doc.events;
    return {};
  }
  if (auto ok = full_check(doc); !ok) return ok;
  graces_checked = AcceptedState{doc.events,     doc.drum_maps,         assignment_ids_of(doc),
                                 doc.event_zudadava, doc.ties,          doc.tie_pitches,
                                 doc.guitar_techniques, doc.measures, doc.timing_tracks};
  return {};
}

std::uint64_t graces_delta_hits() { return graces_delta_hit_count; }

}  // namespace zudadava
