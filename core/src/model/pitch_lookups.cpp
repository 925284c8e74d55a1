#include "model/pitch_lookups.h"

#include <algorithm>
#include <array>
#include <limits>
#include <memory>
#include <utility>

#include "model/document.h"
#include "model/ensemble_lookups.h"
#include "model/id_search.h"
#include "model/measure_clock.h"
#include "model/score_time.h"

namespace model {
namespace {

using rational::Rational;

std::optional<Rational> measure_start(const Document& doc, std::string_view measure_id) {
  return time_at(doc, measure_id, Rational{0, 1});
}

// The latest start not after `at` among the keys `applies` accepts; the
// later record on equal starts.
template <class Applies>
const KeySig* key_by_scan(const Document& doc, std::string_view measure_id, Applies&& applies) {
  const auto at = measure_start(doc, measure_id);
  if (!at) return nullptr;
  const KeySig* best = nullptr;
  Rational best_start{};
  for (const auto& k : doc.keys) {
    if (!applies(k)) continue;
    const auto start = measure_start(doc, k.measure_id);
    if (!start || *start > *at) continue;
    if (!best || *start >= best_start) {
      best = &k;
      best_start = *start;
    }
  }
  return best;
}

const KeySig* key_by_measure_rule(const Document& doc, std::string_view measure_id) {
  return key_by_scan(doc, measure_id, [&](const KeySig& k) {
    return k.staff_ids.empty() || same_timing_track(doc, k.measure_id, measure_id);
  });
}

struct KeyEntry {
  Rational start;
  std::size_t position;
};
using KeyList = std::vector<KeyEntry>;
struct KeyIndex {
  FxHashMap<std::string, KeyList> by_staff;
  KeyList all_staves;
};

std::shared_ptr<const void> build_key_index(const Document& doc) {
  auto out = std::make_shared<KeyIndex>();
  for (std::size_t i = 0; i < doc.keys.size(); ++i) {
    const KeySig& k = doc.keys[i];
    const auto start = measure_start(doc, k.measure_id);
    if (!start) continue;
    if (k.staff_ids.empty()) out->all_staves.push_back({*start, i});
    for (const auto& s : k.staff_ids) out->by_staff[s].push_back({*start, i});
  }
  const auto tidy = [](KeyList& list) {
    std::sort(list.begin(), list.end(), [](const KeyEntry& a, const KeyEntry& b) {
      return a.start != b.start ? a.start < b.start : a.position < b.position;
    });
    list.erase(std::unique(list.begin(), list.end(),
                           [](const KeyEntry& a, const KeyEntry& b) { return a.position == b.position; }),
               list.end());
  };
  tidy(out->all_staves);
  for (auto& [staff, list] : out->by_staff) tidy(list);
  return out;
}

const KeyEntry* last_not_after(const KeyList& list, Rational at) {
  auto it = std::upper_bound(list.begin(), list.end(), at, [](Rational q, const KeyEntry& e) { return q < e.start; });
  return it == list.begin() ? nullptr : &*std::prev(it);
}

struct ClefEntry {
  std::uint32_t bar;
  Rational offset;
  std::size_t position;
};
using ClefIndex = FxHashMap<std::string, std::vector<ClefEntry>>;

std::shared_ptr<const void> build_clef_index(const Document& doc) {
  auto out = std::make_shared<ClefIndex>();
  for (std::size_t i = 0; i < doc.clefs.size(); ++i) {
    const ClefEvent& c = doc.clefs[i];
    if (auto bar = display_bar_number(doc, c.measure_id)) (*out)[c.staff_id].push_back({*bar, c.offset, i});
  }
  for (auto& [staff, list] : *out)
    std::sort(list.begin(), list.end(), [](const ClefEntry& a, const ClefEntry& b) {
      if (a.bar != b.bar) return a.bar < b.bar;
      if (a.offset != b.offset) return a.offset < b.offset;
      return a.position < b.position;
    });
  return out;
}

using OttavaIndex = FxHashMap<std::string, std::vector<OttavaExtent>>;

std::shared_ptr<const void> build_ottava_index(const Document& doc) {
  auto out = std::make_shared<OttavaIndex>();
  for (const auto& s : doc.spans)
    if (auto extent = ottava_extent(doc, s)) (*out)[extent->staff_id].push_back(std::move(*extent));
  return out;
}

bool covers(const OttavaExtent& e, double at) {
  const double start = static_cast<double>(e.start.n) / e.start.d;
  const double end = static_cast<double>(e.end.n) / e.end.d;
  return start <= at && end > at;
}

std::optional<std::int32_t> checked_i32(std::int64_t v) {
  if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
  return static_cast<std::int32_t>(v);
}

std::optional<pitch::Interval> difference(pitch::Interval a, pitch::Interval b) {
  auto steps = checked_i32(std::int64_t{a.diatonic_steps} - b.diatonic_steps);
  auto semis = checked_i32(std::int64_t{a.semitones} - b.semitones);
  if (!steps || !semis) return std::nullopt;
  return pitch::Interval{*steps, *semis};
}

// Whole octaves taken off, toward zero: a concert score shows no octave
// transposition.
std::optional<pitch::Interval> within_octave(pitch::Interval i) {
  const std::int64_t q = i.diatonic_steps / 7;
  auto steps = checked_i32(i.diatonic_steps - 7 * q);
  auto semis = checked_i32(i.semitones - 12 * q);
  if (!steps || !semis) return std::nullopt;
  return pitch::Interval{*steps, *semis};
}

// The instrument of the staff's part at the measure's start.
const Instrument* staff_instrument(const Document& doc, std::string_view staff_id, std::string_view measure_id) {
  const Staff* s = doc.staff(staff_id);
  if (!s) return nullptr;
  return instrument_at(doc, s->assignment_id, measure_id, Rational{0, 1});
}

std::int32_t fifths_or_zero(const std::optional<pitch::Interval>& i) {
  if (!i) return 0;
  auto f = pitch::interval_fifths(*i);
  return f ? *f : 0;
}

std::int32_t staff_transposition(const Document& doc, std::string_view staff_id, std::string_view measure_id) {
  const Instrument* i = staff_instrument(doc, staff_id, measure_id);
  return i ? fifths_or_zero(i->written_to_sounding) : 0;
}

const Projection* first_projection_of_layout(const Document& doc, std::string_view layout_id) {
  for (const auto& p : doc.projections)
    if (p.layout_id == layout_id) return &p;
  return nullptr;
}

pitch::Result<std::vector<pitch::Pitch>> transposed(const std::vector<pitch::Pitch>& pitches, pitch::Interval by) {
  std::vector<pitch::Pitch> out;
  out.reserve(pitches.size());
  for (const auto& p : pitches) {
    auto moved = pitch::Pitch::transpose(p, by);
    if (!moved) return std::unexpected(moved.error());
    out.push_back(std::move(*moved));
  }
  return out;
}

struct ClefRow {
  std::string_view name;
  ClefReference reference;
  std::uint32_t glyph;
};

constexpr ClefRow kDefaultClef{"", {"G", 2, std::nullopt, 34}, 0xE050};
constexpr std::array<ClefRow, 16> kClefs = {{
    {"bass", {"F", 4, std::nullopt, 22}, 0xE062},
    {"alto", {"C", 3, std::nullopt, 28}, 0xE05C},
    {"tenor", {"C", 4, std::nullopt, 26}, 0xE05C},
    {"french", {"G", 1, std::nullopt, 36}, 0xE050},
    {"bass8vb", {"F", 4, -1, 15}, 0xE064},
    {"bass8va", {"F", 4, 1, 29}, 0xE065},
    {"soprano", {"C", 1, std::nullopt, 32}, 0xE05C},
    {"subbass", {"F", 5, std::nullopt, 20}, 0xE062},
    {"treble8vb", {"G", 2, -1, 27}, 0xE052},
    {"treble8va", {"G", 2, 1, 41}, 0xE053},
    {"treble15mb", {"G", 2, -2, 20}, 0xE051},
    {"treble15ma", {"G", 2, 2, 48}, 0xE054},
    {"percussion", {"percussion", 2, std::nullopt, 34}, 0xE069},
    {"baritone_c", {"C", 5, std::nullopt, 24}, 0xE05C},
    {"baritone_f", {"F", 3, std::nullopt, 24}, 0xE062},
    {"mezzosoprano", {"C", 2, std::nullopt, 30}, 0xE05C},
}};

const ClefRow& clef_row(std::string_view clef) {
  for (const auto& row : kClefs)
    if (row.name == clef) return row;
  return kDefaultClef;
}

// The semitone of a letter A to G above C.
std::optional<std::int64_t> letter_semitone(std::string_view step) {
  static constexpr std::array<std::int64_t, 7> kFromA = {9, 11, 0, 2, 4, 5, 7};
  if (step.size() != 1 || step[0] < 'A' || step[0] > 'G') return std::nullopt;
  return kFromA[static_cast<std::size_t>(step[0] - 'A')];
}

bool is_whole(Rational r) { return r.d >= 1 && r.n % r.d == 0; }

// The first two characters read as a signed decimal number.
std::optional<std::int64_t> leading_number(std::string_view type) {
  if (type.size() < 2) return std::nullopt;
  const std::string_view two = type.substr(0, 2);
  std::size_t i = (two[0] == '+' || two[0] == '-') ? 1 : 0;
  if (i == two.size()) return std::nullopt;
  std::int64_t v = 0;
  for (; i < two.size(); ++i) {
    if (two[i] < '0' || two[i] > '9') return std::nullopt;
    v = v * 10 + (two[i] - '0');
  }
  return two[0] == '-' ? -v : v;
}

std::int8_t saturate_i8(std::int64_t v) {
  return static_cast<std::int8_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int8_t>::min(),
                                                           std::numeric_limits<std::int8_t>::max()));
}

}  // namespace

std::int32_t normalise_fifths(std::int64_t fifths) {
  if (fifths > 7) fifths -= 12 * ((fifths - 7 + 11) / 12);
  if (fifths < -7) fifths += 12 * ((-7 - fifths + 11) / 12);
  return static_cast<std::int32_t>(fifths);
}

std::int8_t key_fifths_at(const Document& doc, std::string_view measure_id) {
  const KeySig* k = key_by_measure_rule(doc, measure_id);
  return k ? k->fifths : 0;
}

bool is_open_key_at(const Document& doc, std::string_view measure_id) {
  const KeySig* k = key_by_measure_rule(doc, measure_id);
  return k && k->mode == "none";
}

const KeySig* key_for_staff_at(const Document& doc, std::string_view staff_id, std::string_view measure_id) {
  if (const MeasureClock* clock = installed_clock(doc)) {
    const auto& index = slot_table<KeyIndex>(clock->key_table, [&] { return build_key_index(doc); });
    const auto at = measure_start(doc, measure_id);
    if (!at) return nullptr;
    const KeyEntry* all = last_not_after(index.all_staves, *at);
    const KeyEntry* own = nullptr;
    if (auto it = index.by_staff.find(staff_id); it != index.by_staff.end()) own = last_not_after(it->second, *at);
    const KeyEntry* best = all;
    if (own && (!best || own->start > best->start || (own->start == best->start && own->position > best->position)))
      best = own;
    return best ? &doc.keys[best->position] : nullptr;
  }
  return key_by_scan(doc, measure_id, [&](const KeySig& k) { return k.staff_ids.empty() || lists_id(k.staff_ids, staff_id); });
}

std::int8_t key_fifths_in_force(const Document& doc, const KeySig* key, std::string_view staff_id,
                                std::string_view measure_id) {
  if (key && key->mode == "none") return 0;
  if (key && !key->staff_ids.empty()) return key->fifths;
  const std::int64_t concert = key ? key->fifths : 0;
  return static_cast<std::int8_t>(normalise_fifths(concert - staff_transposition(doc, staff_id, measure_id)));
}

std::int8_t key_fifths_for_staff_at(const Document& doc, std::string_view staff_id, std::string_view measure_id) {
  return key_fifths_in_force(doc, key_for_staff_at(doc, staff_id, measure_id), staff_id, measure_id);
}

bool is_concert_pitch(const Document& doc, std::string_view layout_id) {
  return lists_id(doc.concert_pitch_layouts, layout_id);
}

std::int8_t written_key_fifths_for_layout_at(const Document& doc, std::string_view layout_id,
                                             std::string_view measure_id) {
  const std::int8_t f = key_fifths_at(doc, measure_id);
  if (is_concert_pitch(doc, layout_id) || is_open_key_at(doc, measure_id)) return f;
  const Projection* p = first_projection_of_layout(doc, layout_id);
  if (!p || p->preserve != "sounding") return f;
  const auto t = pitch::interval_fifths(p->instrument.written_to_sounding);
  if (!t) return f;
  return saturate_i8(std::int64_t{f} - *t);
}

std::int8_t written_key_fifths_for_layout(const Document& doc, std::string_view layout_id) {
  const Measure* first = nullptr;
  for (const auto& m : doc.measures)
    if (!first || m.order < first->order) first = &m;
  return written_key_fifths_for_layout_at(doc, layout_id, first ? std::string_view(first->id) : std::string_view{});
}

std::int8_t written_key_fifths_for_staff_at(const Document& doc, std::string_view layout_id,
                                            std::string_view staff_id, std::string_view measure_id) {
  const KeySig* k = key_for_staff_at(doc, staff_id, measure_id);
  if (k && k->mode == "none") return 0;
  const std::int8_t w = key_fifths_in_force(doc, k, staff_id, measure_id);
  if (is_concert_pitch(doc, layout_id)) {
    if (!k) return 0;
    if (k->staff_ids.empty()) return k->fifths;
    const Instrument* i = staff_instrument(doc, staff_id, measure_id);
    const std::int32_t t = i ? fifths_or_zero(within_octave(i->written_to_sounding)) : 0;
    return static_cast<std::int8_t>(normalise_fifths(std::int64_t{w} + t));
  }
  const Staff* s = doc.staff(staff_id);
  if (!s) return w;
  const Assignment* a = first_with_id(doc.assignments, s->assignment_id);
  if (!a) return w;
  const Projection* p = nullptr;
  for (const auto& candidate : doc.projections)
    if (candidate.layout_id == layout_id && candidate.assignment_id == a->id && candidate.preserve == "sounding") {
      p = &candidate;
      break;
    }
  if (!p) return w;
  const Instrument* in_force = instrument_at(doc, a->id, measure_id, Rational{0, 1});
  const Instrument& instrument = in_force ? *in_force : a->instrument;
  const auto d = difference(instrument.written_to_sounding, p->instrument.written_to_sounding);
  if (!d) return w;
  const auto fifths = pitch::interval_fifths(*d);
  if (!fifths) return w;
  return static_cast<std::int8_t>(normalise_fifths(std::int64_t{w} + *fifths));
}

pitch::Result<std::vector<pitch::Pitch>> written_pitches_for_layout(const Document& doc, std::string_view layout_id,
                                                                    const Event& event) {
  if (event.kind != "note") return std::vector<pitch::Pitch>{};
  const Assignment* a = assignment_for_event(doc, event);
  const auto sounding = [&]() -> pitch::Interval {
    const Instrument* i = instrument_of(doc, *a, event.measure_id, event.offset);
    return (i ? *i : a->instrument).written_to_sounding;
  };
  if (is_concert_pitch(doc, layout_id)) {
    const auto i = within_octave(a ? sounding() : pitch::Interval{});
    if (!i) return std::unexpected(pitch::PitchError::Overflow);
    return transposed(event.pitches, *i);
  }
  const Projection* p = first_projection_of_layout(doc, layout_id);
  if (!p || !a || a->id != p->assignment_id || p->preserve != "sounding") return event.pitches;
  const auto d = difference(sounding(), p->instrument.written_to_sounding);
  if (!d) return std::unexpected(pitch::PitchError::Overflow);
  return transposed(event.pitches, *d);
}

const ClefEvent* clef_at(const Document& doc, std::string_view staff_id, std::string_view measure_id,
                         Rational offset) {
  const auto bar = display_bar_number(doc, measure_id);
  if (!bar) return nullptr;
  if (const MeasureClock* clock = installed_clock(doc)) {
    const auto& index = slot_table<ClefIndex>(clock->clef_table, [&] { return build_clef_index(doc); });
    auto it = index.find(staff_id);
    if (it == index.end()) return nullptr;
    const auto& list = it->second;
    auto after = std::upper_bound(list.begin(), list.end(), std::pair{*bar, offset},
                                  [](const std::pair<std::uint32_t, Rational>& q, const ClefEntry& e) {
                                    return q.first != e.bar ? q.first < e.bar : q.second < e.offset;
                                  });
    return after == list.begin() ? nullptr : &doc.clefs[std::prev(after)->position];
  }
  const ClefEvent* best = nullptr;
  std::uint32_t best_bar = 0;
  for (const auto& c : doc.clefs) {
    if (c.staff_id != staff_id) continue;
    const auto b = display_bar_number(doc, c.measure_id);
    if (!b || *b > *bar || (*b == *bar && c.offset > offset)) continue;
    if (!best || *b > best_bar || (*b == best_bar && c.offset >= best->offset)) {
      best = &c;
      best_bar = *b;
    }
  }
  return best;
}

ClefReference clef_reference(std::string_view clef) { return clef_row(clef).reference; }
std::uint32_t clef_glyph_code(std::string_view clef) { return clef_row(clef).glyph; }

const StaffTypeEvent* staff_type_at(const Document& doc, std::string_view staff_id, std::string_view measure_id,
                                    Rational offset) {
  if (std::none_of(doc.staff_types.begin(), doc.staff_types.end(),
                   [&](const StaffTypeEvent& s) { return s.staff_id == staff_id; }))
    return nullptr;
  const auto at = time_at(doc, measure_id, offset);
  if (!at) return nullptr;
  const StaffTypeEvent* best = nullptr;
  Rational best_time{};
  for (const auto& s : doc.staff_types) {
    if (s.staff_id != staff_id) continue;
    const auto t = time_at(doc, s.measure_id, s.offset);
    if (!t || *t > *at) continue;
    if (!best || *t >= best_time) {
      best = &s;
      best_time = *t;
    }
  }
  return best;
}

std::int32_t ottava_octaves(const Span& span) {
  const json::Value* type_value = span.args.get("type");
  const std::string_view type =
      type_value && type_value->is_string() ? std::string_view(type_value->as_string()) : std::string_view("down");
  const auto magnitude_of = [](std::int64_t size) { return size == 15 ? 2 : size == 22 ? 3 : 1; };
  std::int32_t magnitude = 1;
  const json::Value* size = span.args.get("size");
  if (size && size->kind() == json::Kind::Negative) {
    magnitude = magnitude_of(size->as_negative());
  } else if (size && size->kind() == json::Kind::Unsigned &&
             size->as_unsigned() <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
    magnitude = magnitude_of(static_cast<std::int64_t>(size->as_unsigned()));
  } else if (auto n = leading_number(type)) {
    magnitude = magnitude_of(*n);
  }
  const bool down = type == "up" || type == "8vb" || type == "15mb" || type == "22mb";
  return down ? -magnitude : magnitude;
}

std::optional<OttavaExtent> ottava_extent(const Document& doc, const Span& span) {
  if (span.kind != "ottava") return std::nullopt;
  const Event* first = doc.event(span.start.event_id);
  const Event* last = doc.event(span.end.event_id);
  if (!first || !last) return std::nullopt;
  const auto staff = display_staff_id(doc, *first);
  if (!staff) return std::nullopt;
  const auto start = time_at(doc, first->measure_id, first->offset);
  const auto last_start = time_at(doc, last->measure_id, last->offset);
  if (!start || !last_start) return std::nullopt;
  const auto end = Rational::checked_add(*last_start, last->duration);
  if (!end) return std::nullopt;
  return OttavaExtent{std::string(*staff), *start, *end, ottava_octaves(span)};
}

std::int32_t ottava_octaves_at(const Document& doc, std::string_view staff_id, std::string_view measure_id,
                               Rational offset) {
  if (std::none_of(doc.spans.begin(), doc.spans.end(), [](const Span& s) { return s.kind == "ottava"; })) return 0;
  const auto at = time_at(doc, measure_id, offset);
  if (!at) return 0;
  const double t = static_cast<double>(at->n) / at->d;
  std::int64_t sum = 0;
  if (const MeasureClock* clock = installed_clock(doc)) {
    const auto& index = slot_table<OttavaIndex>(clock->ottava_table, [&] { return build_ottava_index(doc); });
    if (auto it = index.find(staff_id); it != index.end())
      for (const auto& e : it->second)
        if (covers(e, t)) sum += e.octaves;
  } else {
    for (const auto& s : doc.spans) {
      auto e = ottava_extent(doc, s);
      if (e && e->staff_id == staff_id && covers(*e, t)) sum += e->octaves;
    }
  }
  return static_cast<std::int32_t>(sum);
}

const AccidentalDisplay* accidental_display(const Document& doc, std::string_view event_id, std::uint64_t pitch_index) {
  for (const auto& a : doc.accidental_displays)
    if (a.event_id == event_id && a.pitch_index == pitch_index) return &a;
  return nullptr;
}

bool pitches_same_sounding(const pitch::Pitch& a, const pitch::Pitch& b) {
  if (a.octave == b.octave && a.step == b.step && a.alter == b.alter) return true;
  if (!is_whole(a.alter) || !is_whole(b.alter)) return false;
  const auto sa = letter_semitone(a.step), sb = letter_semitone(b.step);
  if (!sa || !sb) return false;
  const std::int64_t ha = 12 * std::int64_t{a.octave} + *sa + a.alter.n / a.alter.d;
  const std::int64_t hb = 12 * std::int64_t{b.octave} + *sb + b.alter.n / b.alter.d;
  return ha == hb;
}

}  // namespace model
