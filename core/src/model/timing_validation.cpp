#include "model/timing_validation.h"

#include "model/pass_override_lookups.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include <fmt/format.h>

#include "model/document.h"
#include "model/id_search.h"
#include "model/page_lookups.h"
#include "model/score_time.h"

namespace model {
namespace {

using rational::Rational;

std::unexpected<std::string> fail(std::string message) { return std::unexpected(std::move(message)); }

// Track (by position) of each staff and bar, from the listing that owns it.
struct Ownership {
  std::unordered_map<std::string_view, std::size_t> staff_track, bar_track;

  std::optional<std::size_t> of_staff(std::string_view id) const { return find(staff_track, id); }
  std::optional<std::size_t> of_bar(std::string_view id) const { return find(bar_track, id); }

 private:
  static std::optional<std::size_t> find(const std::unordered_map<std::string_view, std::size_t>& m,
                                         std::string_view id) {
    auto it = m.find(id);
    if (it == m.end()) return std::nullopt;
    return it->second;
  }
};

TimingCheck check_tracks(const Document& doc, Ownership& owners) {
  std::unordered_set<std::string_view> staff_ids, track_ids;
  for (const auto& s : doc.staffs) staff_ids.insert(s.id);
  std::unordered_map<std::string_view, const Measure*> measures;
  for (const auto& m : doc.measures) measures.try_emplace(m.id, &m);

  for (std::size_t t = 0; t < doc.timing_tracks.size(); ++t) {
    const TimingTrack& track = doc.timing_tracks[t];
    if (track.id.empty() || !track_ids.insert(track.id).second || track.staff_ids.empty() ||
        track.measure_ids.empty())
      return fail(fmt::format("invalid or duplicate timing track {}", track.id));
    for (const auto& staff : track.staff_ids)
      if (!staff_ids.contains(staff) || !owners.staff_track.try_emplace(staff, t).second)
        return fail(fmt::format("timing track {} has missing or multiply owned staff {}", track.id, staff));
    Rational length{0, 1};
    const Measure* previous = nullptr;
    for (const auto& bar : track.measure_ids) {
      auto found = measures.find(bar);
      if (found == measures.end()) return fail(fmt::format("timing track {} has missing bar {}", track.id, bar));
      const Measure& m = *found->second;
      if (!owners.bar_track.try_emplace(bar, t).second || m.duration.n <= 0 || m.duration.d <= 0)
        return fail(fmt::format("timing track {} has duplicate or invalid bar {}", track.id, bar));
      if (previous && m.order <= previous->order)
        return fail(fmt::format("timing track {} has unordered bar {}", track.id, bar));
      previous = &m;
      auto sum = Rational::checked_add(length, m.duration);
      if (!sum) return fail(fmt::format("timing track {} duration overflows at {}", track.id, bar));
      length = *sum;
    }
  }
  if (owners.staff_track.size() != doc.staffs.size() || owners.bar_track.size() != doc.measures.size())
    return fail("timing tracks must own every staff and bar exactly once");
  return {};
}

TimingCheck check_events(const Document& doc, const Ownership& owners) {
  // The first voice with an id is the voice of that id.
  std::unordered_map<std::string_view, std::string_view> voice_staff;
  for (const auto& v : doc.voices) voice_staff.try_emplace(v.id, v.staff_id);
  for (const auto& e : *doc.events) {
    auto voice = voice_staff.find(e->voice_id);
    if (voice == voice_staff.end()) return fail(fmt::format("event {} has missing voice", e->id));
    const auto staff_track = owners.of_staff(voice->second);
    if (!staff_track || staff_track != owners.of_bar(e->measure_id))
      return fail(fmt::format("event {} belongs to a bar outside its staff's timing track", e->id));
  }
  return {};
}

TimingCheck check_signatures(const Document& doc, const Ownership& owners) {
  for (const auto& ts : doc.time_signatures) {
    bool valid = owners.of_bar(ts.measure_id) && ts.numerator != 0 && ts.denominator != 0;
    if (valid && !ts.additive.empty()) {
      std::uint64_t sum = 0;
      for (auto part : ts.additive) {
        valid = valid && part != 0;
        sum += part;
      }
      valid = valid && sum == ts.numerator;
    }
    if (!valid) return fail(fmt::format("invalid timing-track signature at {}", ts.measure_id));
  }
  return {};
}

TimingCheck on_own_track(const Ownership& owners, std::string_view label, std::string_view staff_id,
                         std::string_view bar_id) {
  const auto staff_track = owners.of_staff(staff_id);
  if (!staff_track || staff_track != owners.of_bar(bar_id))
    return fail(fmt::format("{} on staff {} names bar {} outside its timing track", label, staff_id, bar_id));
  return {};
}

TimingCheck check_staff_anchored(const Document& doc, const Ownership& owners) {
  for (const auto& c : doc.clefs)
    if (auto r = on_own_track(owners, "clef", c.staff_id, c.measure_id); !r) return r;
  for (const auto& s : doc.staff_types)
    if (auto r = on_own_track(owners, "staff type", s.staff_id, s.measure_id); !r) return r;
  for (const auto& k : doc.keys)
    for (const auto& staff : k.staff_ids)
      if (auto r = on_own_track(owners, "key", staff, k.measure_id); !r) return r;
  const auto region = [&](std::string_view what, const std::string& staff, const std::string& start,
                          const std::string& end) -> TimingCheck {
    if (auto r = on_own_track(owners, fmt::format("{} start", what), staff, start); !r) return r;
    return on_own_track(owners, fmt::format("{} end", what), staff, end);
  };
  for (const auto& d : doc.divisi)
    if (auto r = region("divisi", d.staff_id, d.start_measure_id, d.end_measure_id); !r) return r;
  for (const auto& s : doc.slash_regions)
    if (auto r = region("slash", s.staff_id, s.start_measure_id, s.end_measure_id); !r) return r;
  for (const auto& o : doc.ossias) {
    if (auto r = region("ossia", o.parent_staff_id, o.start_measure_id, o.end_measure_id); !r) return r;
    for (const auto& note : o.notes)
      if (auto r = on_own_track(owners, "ossia note", o.parent_staff_id, note.measure_id); !r) return r;
  }
  return {};
}

bool names_track(const Document& doc, const std::optional<std::string>& id) {
  return !id || std::any_of(doc.timing_tracks.begin(), doc.timing_tracks.end(),
                            [&](const TimingTrack& t) { return t.id == *id; });
}

// A track is at a boundary where one of its bars starts, or at and after its end.
bool track_boundary(const Document& doc, const TimingTrack& track, Rational t) {
  if (track.measure_ids.empty()) return false;
  if (const Measure* last = doc.measure(track.measure_ids.back()))
    if (auto end = time_at(doc, last->id, last->duration); end && t >= *end) return true;
  return std::any_of(track.measure_ids.begin(), track.measure_ids.end(), [&](const std::string& bar) {
    auto start = time_at(doc, bar, Rational{0, 1});
    return start && *start == t;
  });
}

}  // namespace

TimingCheck validate_timing_tracks(const Document& doc) {
  // Pass overrides name bars and events on tracks; their failure comes first.
  if (auto r = validate_pass_overrides(doc); !r) return r;
  if (doc.timing_tracks.empty()) return {};
  Ownership owners;
  if (auto r = check_tracks(doc, owners); !r) return r;
  if (auto r = check_events(doc, owners); !r) return r;
  if (auto r = check_signatures(doc, owners); !r) return r;
  if (auto r = check_staff_anchored(doc, owners); !r) return r;
  for (const auto& c : doc.tempo_changes)
    if (!names_track(doc, c.timing_track_id))
      return fail(fmt::format("tempo change references missing timing track {}", *c.timing_track_id));
  for (const auto& b : doc.tempo_beats)
    if (!names_track(doc, b.timing_track_id))
      return fail(fmt::format("tempo beat references missing timing track {}", *b.timing_track_id));
  return validate_timing_support(doc);
}

TimingCheck validate_timing_support(const Document& doc) {
  if (doc.timing_tracks.empty()) return {};
  if (!doc.piano_reductions.empty())
    return fail("unsupported_construct: independent meters with piano reductions need track-aware projected-staff "
                "ownership");
  if (!doc.rehearsal_reductions.empty())
    return fail("unsupported_construct: independent meters with rehearsal reductions need track-aware "
                "projected-staff ownership for aggregate piano staves");
  if (!doc.condensing.empty())
    return fail("unsupported_construct: independent meters with condensing need track-aware projected-staff "
                "ownership when source staves are moved or removed");
  for (const auto& k : doc.keys) {
    if (!k.staff_ids.empty()) continue;
    auto t = time_at(doc, k.measure_id, Rational{0, 1});
    if (!t) return fail(fmt::format("global key has missing bar {}", k.measure_id));
    if (!is_common_timing_boundary(doc, *t))
      return fail("unsupported_construct: a score-wide key change must begin at a shared barline; use a "
                  "staff-scoped key change");
  }
  for (const auto& b : doc.breaks) {
    if (b.kind != "page" && b.kind != "system") continue;
    auto t = time_at(doc, b.measure_id, Rational{0, 1});
    if (!t) return fail(fmt::format("layout break {} has a missing bar", b.id));
    auto staves = layout_staff_ids(doc, b.layout_id);
    if (!staves) return fail(fmt::format("layout break {} has a missing layout {}", b.id, b.layout_id));
    const TimingTrack* track = timing_track_for_measure(doc, b.measure_id);
    if (!track || std::none_of(staves->begin(), staves->end(),
                               [&](const std::string& s) { return lists_id(track->staff_ids, s); }))
      return fail("unsupported_construct: an independent-meter layout break must name a bar rendered by its layout");
    if (!is_timing_boundary_for_staffs(doc, *t, *staves))
      return fail("unsupported_construct: an independent-meter system break must begin at a shared barline for its "
                  "layout");
  }
  for (const auto& c : doc.cross_staff) {
    const Event* e = doc.event(c.event_id);
    const Voice* v = e ? doc.voice(e->voice_id) : nullptr;
    const TimingTrack* own = v ? timing_track_for_staff(doc, v->staff_id) : nullptr;
    const TimingTrack* crossed = timing_track_for_staff(doc, c.staff_id);
    if (!own || !crossed || own->id != crossed->id)
      return fail("unsupported_construct: cross-staff notation must stay within one timing track");
  }
  return {};
}

bool is_common_timing_boundary(const Document& doc, Rational time) {
  return std::all_of(doc.timing_tracks.begin(), doc.timing_tracks.end(),
                     [&](const TimingTrack& t) { return track_boundary(doc, t, time); });
}

bool is_timing_boundary_for_staffs(const Document& doc, Rational time, const std::vector<std::string>& staff_ids) {
  if (staff_ids.empty()) return true;
  return std::all_of(doc.timing_tracks.begin(), doc.timing_tracks.end(), [&](const TimingTrack& t) {
    const bool shows = std::any_of(staff_ids.begin(), staff_ids.end(),
                                   [&](const std::string& s) { return lists_id(t.staff_ids, s); });
    return !shows || track_boundary(doc, t, time);
  });
}

TimingCheck inherit_projected_staff_timing(Document& doc, std::string_view projected, std::string_view source) {
  if (doc.timing_tracks.empty()) return {};
  if (projected == source) return fail(fmt::format("projected staff {} cannot inherit itself", projected));
  if (!doc.staff(projected) || !doc.staff(source))
    return fail(fmt::format("projected staff {} or source staff {} is missing", projected, source));
  const TimingTrack* source_track = timing_track_for_staff(doc, source);
  if (!source_track) return fail(fmt::format("source staff {} has no timing track", source));
  if (const TimingTrack* current = timing_track_for_staff(doc, projected)) {
    if (current == source_track) return {};
    return fail(fmt::format("projected staff {} already belongs to timing track {}", projected, current->id));
  }
  const auto index = static_cast<std::size_t>(source_track - doc.timing_tracks.data());
  doc.timing_tracks[index].staff_ids.emplace_back(projected);
  return {};
}

}  // namespace model
