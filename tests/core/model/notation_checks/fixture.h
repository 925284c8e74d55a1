#pragma once
// Small scores for the notation checks: one guitar on one staff and voice,
// two 4/4 bars of quarter notes, built as the core builds a document.

#include <expected>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/model/document/fixture.h"
#include "json/value.h"
#include "model/document.h"

namespace notation_fixture {

using rational::Rational;

inline pitch::Pitch P(std::string step, int octave, int alter = 0) {
  return pitch::Pitch{std::move(step), octave, Rational{alter, 1}};
}

inline model::Event note(std::string id, std::string measure, Rational offset, std::vector<pitch::Pitch> pitches,
                         std::string voice = "v1") {
  model::Event e = document_fixture::note(std::move(id), std::move(measure), std::move(voice), offset);
  e.pitches = std::move(pitches);
  return e;
}

// Bars m1 and m2; in each, quarter notes <bar>0..<bar>3 (e10 ... e23) on
// C5, D5, E5, F5 in voice v1 of staff s1, played by assignment a1.
inline model::Document score() {
  document_fixture::empty_style_store();
  model::Document d = model::Document::make("doc-n");
  model::Assignment guitar;
  guitar.id = "a1";
  guitar.instrument.definition_id = "instrument_guitar";
  guitar.instrument.display_name = "Guitar";
  d.assignments.push_back(guitar);
  d.players.push_back(model::Player{"p1", "Guitarist", {"a1"}});
  d.staffs.push_back(model::Staff{"s1", "a1", "treble"});
  d.voices.push_back(model::Voice{"v1", "s1"});
  for (int bar = 1; bar <= 2; ++bar) {
    model::Measure m;
    m.id = "m" + std::to_string(bar);
    m.order = bar;
    m.duration = Rational{1, 1};
    d.measures.push_back(m);
    for (int beat = 0; beat < 4; ++beat)
      model::push(d.events, note("e" + std::to_string(bar) + std::to_string(beat), m.id, *Rational::make(beat, 4),
                                 {P(std::string(1, static_cast<char>('C' + beat)), 5)}));
  }
  return d;
}

// Success when `error` is empty; otherwise that exact message, or, when
// `error` ends in ": ", a message starting with it.
template <class T>
void expect_outcome(const std::expected<T, std::string>& result, const std::string& error) {
  if (error.empty()) {
    EXPECT_TRUE(result.has_value()) << result.error();
  } else if (!result.has_value() && error.ends_with(": ")) {
    EXPECT_TRUE(result.error().starts_with(error)) << result.error();
  } else {
    EXPECT_EQ(result.has_value() ? std::string("success") : result.error(), error);
  }
}

inline json::Value technique(std::string id, std::string kind, std::string event_id) {
  json::Object o;
  o["id"] = json::Value(std::move(id));
  o["kind"] = json::Value(std::move(kind));
  o["event_id"] = json::Value(std::move(event_id));
  o["bend_semitones"] = json::Value(std::uint64_t{0});
  return json::Value(std::move(o));
}

}  // namespace notation_fixture

namespace notation_fixture {

inline std::vector<model::StaffTuningLine> guitar_lines() {
  return {{1, "E", 4, 0}, {2, "B", 3, 0}, {3, "G", 3, 0}, {4, "D", 3, 0}, {5, "A", 2, 0}, {6, "E", 2, 0}};
}

// The score with staff s1 as a six-string tablature staff from the start.
inline model::Document tab_score() {
  model::Document d = score();
  model::StaffTypeEvent tab;
  tab.id = "st1";
  tab.staff_id = "s1";
  tab.measure_id = "m1";
  tab.staff_type = "tab";
  tab.tunings = guitar_lines();
  tab.line_count = static_cast<std::uint8_t>(tab.tunings.size());
  d.staff_types.push_back(tab);
  return d;
}

inline void set_capo(model::Document& d, std::uint64_t fret) {
  json::Object capo;
  capo["assignment_id"] = json::Value("a1");
  capo["fret"] = json::Value(fret);
  d.capos.push_back(json::Value(std::move(capo)));
}

inline void set_pitches(model::Document& d, std::string_view event_id, std::vector<pitch::Pitch> pitches) {
  d.event_mut(event_id)->pitches = std::move(pitches);
}

}  // namespace notation_fixture
