#include "persist/tuplets.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include <absl/container/flat_hash_map.h>
#include <absl/container/flat_hash_set.h>
#include <absl/hash/hash.h>
#include <fmt/format.h>

#include "paste/timeline.h"
#include "rational/rational.h"

namespace persist {
namespace {

using rational::Rational;

// Ids borrowed from the document, hashed by absl (whose string_view is its own).
struct IdHash {
  std::size_t operator()(std::string_view id) const {
    return absl::Hash<absl::string_view>{}(absl::string_view(id.data(), id.size()));
  }
};

template <class V>
using ById = absl::flat_hash_map<std::string_view, V, IdHash>;

std::unexpected<std::string> fail(std::string message) { return std::unexpected(std::move(message)); }

bool in_ratio_range(std::uint16_t count) { return count >= 2 && count <= 32; }

// Non-empty, every id an event, no id twice. Short lists, the usual case,
// are compared pairwise rather than hashed.
bool anchors_are_sound(const std::vector<std::string>& ids, const IdSet& event_ids) {
  if (ids.empty()) return false;
  for (const auto& id : ids)
    if (!contains(event_ids, id)) return false;
  if (ids.size() <= 16) {
    for (std::size_t i = 1; i < ids.size(); ++i)
      for (std::size_t j = 0; j < i; ++j)
        if (ids[i] == ids[j]) return false;
    return true;
  }
  absl::flat_hash_set<std::string_view, IdHash> seen;
  seen.reserve(ids.size());
  for (const auto& id : ids)
    if (!seen.insert(id).second) return false;
  return true;
}

// A member list with its counts, hashed by value: matches exceptions with
// relations without comparing every pair.
struct GroupKey {
  const std::vector<std::string>* ids;
  std::uint16_t actual;
  std::uint16_t normal;

  friend bool operator==(const GroupKey& a, const GroupKey& b) {
    return a.actual == b.actual && a.normal == b.normal && *a.ids == *b.ids;
  }
};

std::size_t combine(std::size_t seed, std::size_t h) { return seed ^ (h + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2)); }

struct GroupKeyHash {
  std::size_t operator()(const GroupKey& k) const {
    std::size_t h = (static_cast<std::size_t>(k.actual) << 16) | k.normal;
    for (const auto& id : *k.ids) h = combine(h, IdHash{}(id));
    return h;
  }
};

using GroupSet = absl::flat_hash_set<GroupKey, GroupKeyHash>;

struct SortedIdsHash {
  std::size_t operator()(const std::vector<std::string_view>& ids) const {
    std::size_t h = ids.size();
    for (auto id : ids) h = combine(h, IdHash{}(id));
    return h;
  }
};

using MemberSets = absl::flat_hash_set<std::vector<std::string_view>, SortedIdsHash>;

// Each member set must be disjoint from or nested with every other. Taking
// the sets largest first, every member of a set must still belong to one and
// the same innermost earlier set (or to none); that holds for all sets
// exactly when the family is nested, and costs one pass over the members.
bool relations_nest(const std::vector<model::TupletRelation>& relations) {
  std::vector<std::size_t> order(relations.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return relations[a].event_ids.size() > relations[b].event_ids.size();
  });
  constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  ById<std::size_t> innermost;
  for (std::size_t index : order) {
    const auto& ids = relations[index].event_ids;
    std::optional<std::size_t> owner;
    for (const auto& id : ids) {
      auto it = innermost.find(id);
      const std::size_t mine = it == innermost.end() ? kNone : it->second;
      if (owner && *owner != mine) return false;
      owner = mine;
    }
    for (const auto& id : ids) innermost[id] = index;
  }
  return true;
}

// A cumulative ratio: actual over normal over every nesting level.
struct Ratio {
  __int128 num = 1;
  __int128 den = 1;
};

bool scale(Ratio& r, std::uint16_t actual, std::uint16_t normal) {
  __int128 num, den;
  if (__builtin_mul_overflow(r.num, static_cast<__int128>(actual), &num) ||
      __builtin_mul_overflow(r.den, static_cast<__int128>(normal), &den))
    return false;
  const auto g = static_cast<__int128>(rational::detail::gcd(rational::detail::magnitude(num), rational::detail::magnitude(den)));
  if (g > 1) {
    num /= g;
    den /= g;
  }
  r = {num, den};
  return true;
}

struct Run {
  Run(const model::Document& d, const IdSet& ids) : doc(d), event_ids(ids) {}

  const model::Document& doc;
  const IdSet& event_ids;
  // The first event of each id that a relation lists.
  ById<const model::Event*> member_event;
  ById<const model::Measure*> first_measure;
  GroupSet authored;  // authored tuplet exceptions by members and counts
  ById<Ratio> ratios;
  std::vector<const model::Event*> recorded;  // events with a tuplet record, in table order

  // A time line with its lookup, which borrows the line's ids.
  struct Line {
    paste::Timeline timeline;
    paste::TimelineLookup lookup;
  };
  // Every measure of a timing track gets that track's time line (without
  // tracks, the one line of all measures), so authored relations share the
  // lines of their tracks instead of each laying out the score anew.
  std::optional<ById<std::size_t>> track_of_measure;
  std::vector<std::unique_ptr<const Line>> lines;

  paste::Result<const Line*> timeline_of(std::string_view measure_id) {
    if (!track_of_measure) {
      track_of_measure.emplace();
      for (std::size_t t = 0; t < doc.timing_tracks.size(); ++t)
        for (const auto& id : doc.timing_tracks[t].measure_ids) track_of_measure->try_emplace(id, t);
      lines.resize(doc.timing_tracks.empty() ? 1 : doc.timing_tracks.size());
    }
    std::size_t track = 0;
    if (!doc.timing_tracks.empty()) {
      auto it = track_of_measure->find(measure_id);
      if (it == track_of_measure->end()) {
        auto fault = paste::timeline_for_measure(doc, measure_id);  // no track holds it: fails
        if (!fault) return std::unexpected(std::move(fault.error()));
      } else {
        track = it->second;
      }
    }
    if (!lines[track]) {
      auto timeline = paste::timeline_for_measure(doc, measure_id);
      if (!timeline) return std::unexpected(std::move(timeline.error()));
      auto line = std::make_unique<Line>();
      line->timeline = std::move(*timeline);
      line->lookup = paste::grid_lookup(line->timeline);
      lines[track] = std::move(line);
    }
    return lines[track].get();
  }

  void index() {
    std::size_t listed = 0;
    for (const auto& relation : doc.tuplets) listed += relation.event_ids.size();
    member_event.reserve(listed);
    ratios.reserve(listed);
    for (const auto& relation : doc.tuplets)
      for (const auto& id : relation.event_ids) member_event.try_emplace(id, nullptr);
    // One pass over the events, which dominate the document.
    for (const auto& shared : *doc.events) {
      const model::Event& e = *shared;
      if (e.tuplet) recorded.push_back(&e);
      if (member_event.empty()) continue;
      auto it = member_event.find(e.id);
      if (it != member_event.end() && !it->second) it->second = &e;
    }
    first_measure.reserve(doc.measures.size());
    for (const auto& m : doc.measures) first_measure.try_emplace(m.id, &m);
    for (const auto& x : doc.authored_exceptions)
      if (x.authored_exception && x.kind == "tuplet") authored.insert(GroupKey{&x.event_ids, x.actual, x.normal});
  }

  const model::Event* event(std::string_view id) const {
    auto it = member_event.find(id);
    return it == member_event.end() ? nullptr : it->second;
  }

  const model::Measure* measure(std::string_view id) const {
    auto it = first_measure.find(id);
    return it == first_measure.end() ? nullptr : it->second;
  }

  Check member_measures() const {
    for (const auto& relation : doc.tuplets)
      for (const auto& id : relation.event_ids)
        if (const model::Event* e = event(id); e && !measure(e->measure_id))
          return fail(fmt::format("tuplet member {} refers to a missing measure", id));
    return {};
  }

  Check anchor_groups() const {
    for (const auto& group : doc.beam_groups)
      if (!anchors_are_sound(group.event_ids, event_ids)) return fail("rhythmic group has missing or duplicate event anchors");
    for (const auto& relation : doc.tuplets)
      if (!anchors_are_sound(relation.event_ids, event_ids))
        return fail("rhythmic group has missing or duplicate event anchors");
    return {};
  }

  Check authored_exceptions() const {
    GroupSet relations;
    relations.reserve(doc.tuplets.size());
    for (const auto& r : doc.tuplets) relations.insert(GroupKey{&r.event_ids, r.actual, r.normal});
    IdSet seen;
    for (const auto& x : doc.authored_exceptions) {
      if (x.id.empty() || !seen.insert(x.id).second) return fail("authored exception has a missing or duplicate id");
      if (!x.authored_exception || x.kind != "tuplet" || !in_ratio_range(x.actual) || !in_ratio_range(x.normal) ||
          !anchors_are_sound(x.event_ids, event_ids))
        return fail("invalid authored tuplet exception");
      if (!relations.contains(GroupKey{&x.event_ids, x.actual, x.normal}))
        return fail("authored tuplet exception has no matching relation");
    }
    return {};
  }

  // Same voice, no grace note and, unless authored, the same measure.
  static bool share_measure_and_voice(const std::vector<const model::Event*>& members, bool authored) {
    const model::Event& first = *members.front();
    for (const model::Event* e : members)
      if (e->voice_id != first.voice_id || model::Event::is_grace(*e) || (!authored && e->measure_id != first.measure_id))
        return false;
    return true;
  }

  // A stable sort by (measure order, offset) keeps the listed order exactly
  // when no member sorts before the one listed ahead of it.
  bool chronological(const std::vector<const model::Event*>& members) const {
    for (std::size_t i = 1; i < members.size(); ++i) {
      const model::Measure* a = measure(members[i - 1]->measure_id);
      const model::Measure* b = measure(members[i]->measure_id);
      const std::int64_t oa = a ? a->order : 0, ob = b ? b->order : 0;
      if (ob < oa || (ob == oa && members[i]->offset < members[i - 1]->offset)) return false;
    }
    return true;
  }

  Check relation(const model::TupletRelation& relation, MemberSets& member_sets) {
    if (!in_ratio_range(relation.actual) || !in_ratio_range(relation.normal))
      return fail("tuplet ratio must be within 2..=32");
    std::vector<std::string_view> sorted(relation.event_ids.begin(), relation.event_ids.end());
    std::sort(sorted.begin(), sorted.end());
    if (!member_sets.insert(std::move(sorted)).second) return fail("duplicate tuplet relations share one member set");
    std::vector<const model::Event*> members;
    members.reserve(relation.event_ids.size());
    for (const auto& id : relation.event_ids) {
      const model::Event* e = event(id);
      if (!e) return fail(fmt::format("tuplet anchor {} is missing", id));
      members.push_back(e);
    }
    if (members.empty()) return fail("tuplet has no event anchors");
    const bool is_authored = authored.contains(GroupKey{&relation.event_ids, relation.actual, relation.normal});
    if (!share_measure_and_voice(members, is_authored)) return fail("tuplet members must share one measure and voice");
    if (!chronological(members)) return fail("tuplet members must be in chronological order");

    // An authored tuplet may cross barlines: its members are placed on the
    // time line of the first member's measure.
    const Line* line = nullptr;
    if (is_authored) {
      auto found = timeline_of(members.front()->measure_id);
      if (!found) return fail(fmt::format("invalid authored tuplet timeline: {}", paste::debug_text(found.error())));
      line = *found;
    }
    std::optional<Rational> expected;
    for (const model::Event* e : members) {
      Rational start = e->offset;
      if (is_authored) {
        auto at = paste::absolute_indexed(line->lookup, *e);
        if (!at) return fail(fmt::format("invalid authored tuplet member: {}", paste::debug_text(at.error())));
        start = *at;
      }
      if (expected && !(start == *expected)) return fail("tuplet members must form one contiguous span");
      expected = Rational::checked_add(start, e->duration);
      if (!expected) return fail("tuplet timing overflow");
      if (!scale(ratios[e->id], relation.actual, relation.normal)) return fail("tuplet ratio overflow");
    }
    return {};
  }

  Check relations() {
    MemberSets member_sets;
    member_sets.reserve(doc.tuplets.size());
    for (const auto& r : doc.tuplets)
      if (auto ok = relation(r, member_sets); !ok) return ok;
    return {};
  }

  Check member_records() const {
    for (const model::Event* event : recorded) {
      const model::Event& e = *event;
      auto it = ratios.find(e.id);
      if (it == ratios.end()) return fail(fmt::format("tuplet member {} has no relation", e.id));
      auto stored = Rational::make(e.tuplet->actual, e.tuplet->normal);
      if (!stored) return fail(fmt::format("tuplet member {} has invalid cumulative timing", e.id));
      auto cumulative = Rational::from_i128(it->second.num, it->second.den);
      if (!cumulative) return fail(fmt::format("tuplet member {} has invalid relation timing", e.id));
      if (!(*stored == *cumulative)) return fail(fmt::format("tuplet member {} has stale cumulative timing", e.id));
      // unit × normal / actual over every level.
      const Rational unit = e.tuplet->unit;
      auto written = Rational::from_i128(static_cast<__int128>(unit.n) * cumulative->d,
                                         static_cast<__int128>(unit.d) * cumulative->n);
      if (!written) return fail(fmt::format("tuplet member {} timing overflows", e.id));
      if (!(e.duration == *written)) return fail(fmt::format("tuplet member {} written duration is stale", e.id));
    }
    return {};
  }

  Check run() {
    index();
    if (auto ok = member_measures(); !ok) return ok;
    if (auto ok = anchor_groups(); !ok) return ok;
    if (auto ok = authored_exceptions(); !ok) return ok;
    if (!relations_nest(doc.tuplets)) return fail("tuplet relations must be disjoint or nested");
    if (auto ok = relations(); !ok) return ok;
    return member_records();
  }
};

}  // namespace

Check validate_tuplets_in(const model::Document& doc, const IdSet& event_ids) { return Run(doc, event_ids).run(); }

Check validate_tuplets(const model::Document& doc) {
  IdSet event_ids;
  event_ids.reserve(doc.events->size());
  for (const auto& e : *doc.events) event_ids.insert(e->id);
  return validate_tuplets_in(doc, event_ids);
}

}  // namespace persist
