#pragma once
// Small scores for the lookups: a new document with staves, voices, bars and
// events put in through the record constructors. `tracks_score` splits two
// staves into two timing tracks, one in 3/4 and one in 4/4.

#include <filesystem>
#include <string>
#include <vector>

#include "model/document.h"
#include "model/style_store.h"

namespace lookups_fixture {

using rational::Rational;

inline model::Document new_document(std::string_view id = "doc-1") {
  style_store::set_store_dir_for_test(std::filesystem::temp_directory_path() / "qm-lookups-tests-no-store");
  return model::Document::make(id);
}

inline model::Measure bar(std::string id, std::int64_t order, Rational duration = {1, 1}) {
  return model::Measure{std::move(id), order, duration};
}

inline model::Event event(std::string id, std::string measure, std::string voice, Rational offset = {0, 1},
                          Rational duration = {1, 4}) {
  model::Event e;
  e.id = std::move(id);
  e.measure_id = std::move(measure);
  e.voice_id = std::move(voice);
  e.offset = offset;
  e.duration = duration;
  e.kind = "note";
  e.provenance = model::Provenance::user();
  return e;
}

inline model::TimeSig time_sig(std::string measure, std::uint16_t numerator, std::uint16_t denominator,
                               std::vector<std::uint16_t> additive = {}) {
  model::TimeSig ts;
  ts.measure_id = std::move(measure);
  ts.numerator = numerator;
  ts.denominator = denominator;
  ts.additive = std::move(additive);
  return ts;
}

// One piano assignment with staves s1 and s2 (voices v1, v2) and `bars` 4/4
// bars m1.. with orders 1.., one event per staff per bar.
inline model::Document piano_score(int bars = 3) {
  model::Document d = new_document();
  model::Assignment piano;
  piano.id = "a1";
  piano.instrument.definition_id = "instrument_piano";
  piano.instrument.display_name = "Piano";
  d.assignments.push_back(piano);
  d.layouts.front().assignment_ids = {"a1"};
  d.staffs = {model::Staff{"s1", "a1", "treble"}, model::Staff{"s2", "a1", "bass"}};
  d.voices = {model::Voice{"v1", "s1"}, model::Voice{"v2", "s2"}};
  for (int b = 1; b <= bars; ++b) {
    const std::string m = "m" + std::to_string(b);
    d.measures.push_back(bar(m, b));
    model::push(d.events, event("e" + std::to_string(b), m, "v1"));
    model::push(d.events, event("f" + std::to_string(b), m, "v2"));
  }
  d.time_signatures.push_back(time_sig("m1", 4, 4));
  return d;
}

// Staff s1 on track "t3" with three 3/4 bars a1..a3 (starting at 0, 3/4,
// 3/2; ending at 9/4); staff s2 on track "t4" with two 4/4 bars b1, b2
// (starting at 0, 1; ending at 2). The tracks share the barline at 0 and
// every time from 9/4 on.
inline model::Document tracks_score() {
  model::Document d = new_document();
  model::Assignment a;
  a.id = "a1";
  d.assignments.push_back(a);
  d.layouts.front().assignment_ids = {"a1"};
  d.staffs = {model::Staff{"s1", "a1", "treble"}, model::Staff{"s2", "a1", "bass"}};
  d.voices = {model::Voice{"v1", "s1"}, model::Voice{"v2", "s2"}};
  d.measures = {bar("a1", 1, {3, 4}), bar("a2", 2, {3, 4}), bar("a3", 3, {3, 4}), bar("b1", 1), bar("b2", 2)};
  d.timing_tracks = {model::TimingTrack{"t3", {"s1"}, {"a1", "a2", "a3"}},
                     model::TimingTrack{"t4", {"s2"}, {"b1", "b2"}}};
  d.time_signatures = {time_sig("a1", 3, 4), time_sig("b1", 4, 4)};
  model::push(d.events, event("e1", "a1", "v1"));
  model::push(d.events, event("e2", "b2", "v2"));
  return d;
}

}  // namespace lookups_fixture
