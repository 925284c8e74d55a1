#include "model/bar_numbers.h"

#include <algorithm>
#include <array>
#include <unordered_set>
#include <utility>

#include <fmt/format.h>

#include "model/document.h"
#include "model/id_search.h"
#include "model/score_time.h"

namespace model {
namespace {

using rational::Rational;

std::vector<const Measure*> by_order(const Document& doc) {
  std::vector<const Measure*> out;
  out.reserve(doc.measures.size());
  for (const auto& m : doc.measures) out.push_back(&m);
  std::stable_sort(out.begin(), out.end(), [](const Measure* a, const Measure* b) { return a->order < b->order; });
  return out;
}

// The measure with the smallest order among `candidates`; the earliest on a tie.
template <class Range, class Get>
const Measure* earliest(const Range& candidates, Get get) {
  const Measure* best = nullptr;
  for (const auto& c : candidates) {
    const Measure* m = get(c);
    if (m && (!best || m->order < best->order)) best = m;
  }
  return best;
}

bool opens_a_sequence(const Document& doc, const Measure& measure) {
  if (const TimingTrack* track = timing_track_for_measure(doc, measure.id)) {
    if (track->measure_ids.front() == measure.id) return true;
  } else if (const Measure* first = earliest(doc.measures, [](const Measure& m) { return &m; });
             first && first->id == measure.id) {
    return true;
  }
  for (const auto& movement : doc.movements) {
    const MeasureGrid* grid = measure_grid(doc, movement.measure_grid_id);
    if (!grid) continue;
    const Measure* opening = earliest(grid->measure_ids, [&](const std::string& id) { return doc.measure(id); });
    if (opening && opening->id == measure.id) return true;
  }
  return false;
}

struct StyleName {
  BarStyle style;
  std::string_view musicxml;
};

constexpr std::array<StyleName, 10> kBarStyles{{{BarStyle::Single, "regular"},
                                                {BarStyle::Double, "light-light"},
                                                {BarStyle::Final, "light-heavy"},
                                                {BarStyle::Heavy, "heavy"},
                                                {BarStyle::HeavyHeavy, "heavy-heavy"},
                                                {BarStyle::Dashed, "dashed"},
                                                {BarStyle::Dotted, "dotted"},
                                                {BarStyle::Short, "short"},
                                                {BarStyle::Tick, "tick"},
                                                {BarStyle::None, "none"}}};

struct FermataGlyphs {
  std::string_view shape, upright, inverted;
};

constexpr std::array<FermataGlyphs, 9> kFermatas{{{"", "fermataAbove", "fermataBelow"},
                                                  {"normal", "fermataAbove", "fermataBelow"},
                                                  {"angled", "fermataShortAbove", "fermataShortBelow"},
                                                  {"square", "fermataLongAbove", "fermataLongBelow"},
                                                  {"double-angled", "fermataVeryShortAbove", "fermataVeryShortBelow"},
                                                  {"double-square", "fermataVeryLongAbove", "fermataVeryLongBelow"},
                                                  {"double-dot", "fermataLongHenzeAbove", "fermataLongHenzeBelow"},
                                                  {"half-curve", "fermataShortHenzeAbove", "fermataShortHenzeBelow"},
                                                  {"curlew", "curlewSign", "curlewSign"}}};

struct OrnamentName {
  OrnamentKind kind;
  std::string_view element;
};

constexpr std::array<OrnamentName, 11> kOrnaments{{{OrnamentKind::TrillMark, "trill-mark"},
                                                   {OrnamentKind::Mordent, "mordent"},
                                                   {OrnamentKind::InvertedMordent, "inverted-mordent"},
                                                   {OrnamentKind::Turn, "turn"},
                                                   {OrnamentKind::InvertedTurn, "inverted-turn"},
                                                   {OrnamentKind::DelayedTurn, "delayed-turn"},
                                                   {OrnamentKind::VerticalTurn, "vertical-turn"},
                                                   {OrnamentKind::Shake, "shake"},
                                                   {OrnamentKind::Schleifer, "schleifer"},
                                                   {OrnamentKind::Haydn, "haydn"},
                                                   {OrnamentKind::DoubleMordent, "double-mordent"}}};

constexpr std::string_view kRehearsalKey = "rehearsal:";

// The mark a variant copy was made from, by the first mapping entry (variants
// in order, entries in key order) whose key names a mark of the document.
std::optional<std::string> copied_from(const Document& doc, std::string_view mark_id) {
  for (const auto& v : doc.variants)
    for (const auto& [key, value] : v.record_id_mapping) {
      if (value != mark_id || !key.starts_with(kRehearsalKey)) continue;
      const std::string_view source = std::string_view(key).substr(kRehearsalKey.size());
      for (const auto& m : doc.rehearsal_marks)
        if (m.id == source) return m.id;
    }
  return std::nullopt;
}

std::unordered_set<std::string> variant_copies(const Document& doc) {
  std::unordered_set<std::string> mark_ids, copies;
  for (const auto& m : doc.rehearsal_marks) mark_ids.insert(m.id);
  for (const auto& v : doc.variants)
    for (const auto& [key, value] : v.record_id_mapping)
      if (key.starts_with(kRehearsalKey) && mark_ids.contains(key.substr(kRehearsalKey.size()))) copies.insert(value);
  return copies;
}

}  // namespace

bool is_pickup_bar(const Document& doc, const Measure& measure) {
  if (lists_id(doc.deliberate_irregular_ids, measure.id)) return false;
  Rational full{1, 1};
  if (auto ts = time_sig_at(doc, measure.id)) {
    if (ts->numerator == 0) return false;
    full = *Rational::make(ts->numerator, std::max<std::int32_t>(ts->denominator, 1));
  }
  if (!(measure.duration < full)) return false;
  if (!Rational::checked_sub(full, measure.duration)) return false;
  return opens_a_sequence(doc, measure);
}

std::map<std::string, std::uint32_t> printed_bar_numbers(const Document& doc) {
  std::map<std::string, std::uint32_t> numbers;
  if (!doc.timing_tracks.empty()) {
    std::unordered_set<std::string_view> measure_ids;
    for (const auto& m : doc.measures) measure_ids.insert(m.id);
    for (const auto& track : doc.timing_tracks) {
      std::uint32_t counter = 1;
      if (!track.measure_ids.empty())
        if (const Measure* first = doc.measure(track.measure_ids.front()); first && is_pickup_bar(doc, *first))
          counter = 0;
      for (const auto& id : track.measure_ids) {
        if (!measure_ids.contains(id)) continue;
        numbers.try_emplace(id, counter);
        ++counter;
      }
    }
    return numbers;
  }
  std::map<std::string, std::string, std::less<>> movement_of;
  for (const auto& movement : doc.movements)
    if (const MeasureGrid* grid = measure_grid(doc, movement.measure_grid_id))
      for (const auto& id : grid->measure_ids) movement_of.insert_or_assign(id, movement.id);
  const auto movement = [&](const std::string& id) -> std::optional<std::string_view> {
    auto it = movement_of.find(id);
    if (it == movement_of.end()) return std::nullopt;
    return std::string_view(it->second);
  };
  std::uint32_t counter = 1;
  bool first = true;
  std::optional<std::string_view> previous_movement;
  for (const Measure* m : by_order(doc)) {
    if (numbers.contains(m->id)) continue;
    const auto here = movement(m->id);
    if (first || here != previous_movement) counter = is_pickup_bar(doc, *m) ? 0 : 1;
    first = false;
    previous_movement = here;
    numbers.emplace(m->id, counter++);
  }
  return numbers;
}

BarNumberScheme bar_number_scheme_of(const Document& doc, std::string_view layout_id) {
  auto it = doc.layout_bar_number_schemes.find(std::string(layout_id));
  if (it == doc.layout_bar_number_schemes.end()) return bar_number_scheme::EverySystem{};
  return it->second;
}

std::string rehearsal_letters(std::uint64_t index) {
  std::string out(1, static_cast<char>('A' + index % 26));
  while (index >= 26) {
    index = index / 26 - 1;
    out.insert(out.begin(), static_cast<char>('A' + index % 26));
  }
  return out;
}

std::string rehearsal_label(const Document& doc, const RehearsalMark& mark) {
  if (mark.label != "auto") return mark.label;
  const std::string source = copied_from(doc, mark.id).value_or(mark.id);
  const auto copies = variant_copies(doc);
  std::vector<std::pair<Rational, const std::string*>> lettered;
  for (const auto& m : doc.rehearsal_marks) {
    if (m.label != "auto" || copies.contains(m.id)) continue;
    if (auto t = anchor_time(doc, m.anchor)) lettered.emplace_back(*t, &m.id);
  }
  std::stable_sort(lettered.begin(), lettered.end(), [](const auto& a, const auto& b) {
    if (a.first != b.first) return a.first < b.first;
    return *a.second < *b.second;
  });
  std::uint64_t index = 0;
  for (std::size_t i = 0; i < lettered.size(); ++i)
    if (*lettered[i].second == source) {
      index = i;
      break;
    }
  return rehearsal_letters(index);
}

bool closes_on_repeat(const Document& doc, std::string_view measure_id) {
  const Measure* next = next_measure(doc, measure_id);
  for (const auto& r : doc.repeats) {
    if (r.measure_id == measure_id && r.kind == "end") return true;
    if (next && r.measure_id == next->id && r.kind == "start") return true;
  }
  return false;
}

std::optional<BarStyle> barline_style(const Document& doc, std::string_view measure_id) {
  for (const auto& b : doc.barlines)
    if (b.measure_id == measure_id) return b.style;
  return std::nullopt;
}

std::optional<BarStyle> barline_style_on(const Document& doc, std::string_view measure_id, std::string_view staff_id) {
  for (const auto& b : doc.barlines)
    if (b.measure_id == measure_id && (b.staff_ids.empty() || lists_id(b.staff_ids, staff_id))) return b.style;
  return std::nullopt;
}

std::vector<std::string> prune_barline_styles(Document& doc) {
  const auto is_staff = [&](const std::string& id) { return doc.staff(id) != nullptr; };
  std::vector<std::string> orphaned;
  for (const auto& b : doc.barlines)
    if (!b.staff_ids.empty() && std::none_of(b.staff_ids.begin(), b.staff_ids.end(), is_staff))
      orphaned.push_back(b.measure_id);
  for (auto& b : doc.barlines) std::erase_if(b.staff_ids, [&](const std::string& id) { return !is_staff(id); });

  std::vector<std::string> final_bars;
  if (!doc.timing_tracks.empty()) {
    for (const auto& t : doc.timing_tracks)
      if (!t.measure_ids.empty()) final_bars.push_back(t.measure_ids.back());
  } else {
    const Measure* last = nullptr;
    for (const auto& m : doc.measures)
      if (!last || m.order >= last->order) last = &m;
    if (last) final_bars.push_back(last->id);
  }

  std::vector<std::string> pruned;
  for (const auto& b : doc.barlines) {
    const bool prune = lists_id(orphaned, b.measure_id) || !doc.measure(b.measure_id) ||
                       (b.style == BarStyle::Final && lists_id(final_bars, b.measure_id)) ||
                       closes_on_repeat(doc, b.measure_id);
    if (prune) pruned.push_back(b.measure_id);
  }
  std::erase_if(doc.barlines, [&](const BarlineMark& b) { return lists_id(pruned, b.measure_id); });
  return pruned;
}

std::optional<BarStyle> bar_style_from_musicxml(std::string_view text) {
  for (const auto& s : kBarStyles)
    if (s.musicxml == text) return s.style;
  return std::nullopt;
}

std::string_view bar_style_musicxml(BarStyle style) {
  for (const auto& s : kBarStyles)
    if (s.style == style) return s.musicxml;
  return "regular";
}

std::optional<std::string_view> fermata_smufl_glyph(std::optional<std::string_view> shape, bool inverted) {
  std::string_view s = shape.value_or("");
  constexpr std::string_view kSpace = " \t\n\r\f\v";
  const auto begin = s.find_first_not_of(kSpace);
  s = begin == std::string_view::npos ? std::string_view{} : s.substr(begin, s.find_last_not_of(kSpace) - begin + 1);
  for (const auto& f : kFermatas)
    if (f.shape == s) return inverted ? f.inverted : f.upright;
  return std::nullopt;
}

std::string ornament_musicxml_xml(OrnamentKind kind) {
  if (kind == OrnamentKind::DoubleMordent) return "<inverted-mordent long=\"yes\"/>";
  for (const auto& o : kOrnaments)
    if (o.kind == kind) return fmt::format("<{}/>", o.element);
  return {};
}

std::optional<OrnamentKind> ornament_from_musicxml_tag(std::string_view name) {
  for (const auto& o : kOrnaments)
    if (o.element == name) return o.kind;
  return std::nullopt;
}

}  // namespace model
