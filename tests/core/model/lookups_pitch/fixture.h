#pragma once
// A small wind-duo score for the pitch, ensemble, pass and chord lookups:
// a flute and a clarinet in B-flat that changes to a clarinet in A at bar 3,
// a pickup bar before four 4/4 bars, two voices on the clarinet staff and
// half notes throughout. Lookups are checked with and without a measure
// clock, whose answers must agree.

#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "model/document.h"
#include "model/measure_clock.h"
#include "model/style_store.h"

namespace lookups_fixture {

using rational::Rational;

inline Rational r(int n, int d = 1) { return *Rational::make(n, d); }

inline pitch::Pitch p(std::string step, int octave, int alter = 0) {
  return pitch::Pitch{std::move(step), octave, Rational{alter, 1}};
}

inline model::Event note(std::string id, std::string measure, std::string voice, Rational offset, Rational duration,
                         std::vector<pitch::Pitch> pitches = {p("C", 5)}) {
  model::Event e;
  e.id = std::move(id);
  e.measure_id = std::move(measure);
  e.voice_id = std::move(voice);
  e.offset = offset;
  e.duration = duration;
  e.kind = "note";
  e.pitches = std::move(pitches);
  e.provenance = model::Provenance::user();
  return e;
}

inline model::Instrument instrument(std::string def, std::string name, std::string short_name, int steps, int semis) {
  return model::Instrument{std::move(def), std::move(name), std::move(short_name), pitch::Interval{steps, semis}};
}

inline const model::Instrument kFlute = instrument("instrument_flute", "Flute", "Fl.", 0, 0);
inline const model::Instrument kClarinetBb = instrument("instrument_clarinet_bb", "Clarinet in B-flat", "Cl.", -1, -2);
inline const model::Instrument kClarinetA = instrument("instrument_clarinet_a", "Clarinet in A", "Cl. A", -2, -3);

// Bars m0 (pickup, 1/4) and m1..m4 (4/4); events "<staff>_<bar>_<half>".
inline model::Document wind_duo() {
  style_store::set_store_dir_for_test(std::filesystem::temp_directory_path() / "qm-lookups-pitch-no-store");
  model::Document d = model::Document::make("duo");
  d.assignments.push_back(model::Assignment{"a_fl", kFlute, "p1"});
  d.assignments.push_back(model::Assignment{"a_cl", kClarinetBb, "p2"});
  d.staffs.push_back(model::Staff{"s_fl", "a_fl", "treble"});
  d.staffs.push_back(model::Staff{"s_cl", "a_cl", "treble"});
  d.voices.push_back(model::Voice{"v_fl", "s_fl"});
  d.voices.push_back(model::Voice{"v_cl", "s_cl"});
  d.voices.push_back(model::Voice{"v_cl2", "s_cl"});
  d.measures.push_back(model::Measure{"m0", 0, r(1, 4)});
  for (int bar = 1; bar <= 4; ++bar) d.measures.push_back(model::Measure{"m" + std::to_string(bar), bar, r(1)});
  model::push(d.events, note("fl_0_0", "m0", "v_fl", r(0), r(1, 4)));
  model::push(d.events, note("cl_0_0", "m0", "v_cl", r(0), r(1, 4)));
  for (int bar = 1; bar <= 4; ++bar) {
    const std::string m = "m" + std::to_string(bar);
    for (int half = 0; half < 2; ++half) {
      const std::string tail = std::to_string(bar) + "_" + std::to_string(half);
      model::push(d.events, note("fl_" + tail, m, "v_fl", r(half, 2), r(1, 2)));
      model::push(d.events, note("cl_" + tail, m, "v_cl", r(half, 2), r(1, 2), {p("D", 5)}));
    }
  }
  d.time_scoped_assignments.push_back(
      model::TimeScopedAssignment{"change_a", "a_cl", kClarinetA, model::Anchor{"cl_3_0", "start"}});
  return d;
}

// Runs the checks without a clock, then again with one installed.
inline void with_and_without_clock(const model::Document& doc, const std::function<void()>& checks) {
  {
    SCOPED_TRACE("scanning the tables");
    checks();
  }
  SCOPED_TRACE("answering from the measure clock");
  auto scope = model::measure_clock_scope(doc);
  checks();
}

}  // namespace lookups_fixture
