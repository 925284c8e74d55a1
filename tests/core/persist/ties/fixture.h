#pragma once
// A bare score for the tie checks: three 4/4 bars (orders 1..3); player a1
// with staves s1 (voices v1, v2) and s2 (voice v3), player a2 with staff s3
// (voice v4). Cases add their own notes, ties and marks.

#include <expected>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/model/document/fixture.h"
#include "model/document.h"

namespace ties_fixture {

using rational::Rational;

inline pitch::Pitch P(std::string step, int octave, int alter = 0) {
  return pitch::Pitch{std::move(step), octave, Rational{alter, 1}};
}

inline Rational R(int n, int d = 1) { return *Rational::make(n, d); }

inline model::Event note(std::string id, std::string bar, std::string voice, Rational offset,
                         std::vector<pitch::Pitch> pitches, Rational duration = Rational{1, 4}) {
  model::Event e = document_fixture::note(std::move(id), std::move(bar), std::move(voice), offset);
  e.pitches = std::move(pitches);
  e.duration = duration;
  return e;
}

inline model::Event rest(std::string id, std::string bar, std::string voice, Rational offset,
                         Rational duration = Rational{1, 4}) {
  model::Event e = note(std::move(id), std::move(bar), std::move(voice), offset, {}, duration);
  e.kind = "rest";
  return e;
}

inline model::Event grace(std::string id, std::string bar, std::string voice, Rational offset,
                          std::vector<pitch::Pitch> pitches) {
  model::Event e = note(std::move(id), std::move(bar), std::move(voice), offset, std::move(pitches), Rational{1, 8});
  e.flags.push_back("grace");
  return e;
}

inline model::Document score() {
  document_fixture::empty_style_store();
  model::Document d = model::Document::make("doc-ties");
  for (const char* a : {"a1", "a2"}) {
    model::Assignment as;
    as.id = a;
    as.instrument.definition_id = "instrument_piano";
    as.instrument.display_name = "Piano";
    d.assignments.push_back(as);
  }
  d.players.push_back(model::Player{"p1", "One", {"a1"}});
  d.players.push_back(model::Player{"p2", "Two", {"a2"}});
  d.staffs = {{"s1", "a1", "treble"}, {"s2", "a1", "bass"}, {"s3", "a2", "treble"}};
  d.voices = {{"v1", "s1"}, {"v2", "s1"}, {"v3", "s2"}, {"v4", "s3"}};
  for (int bar = 1; bar <= 3; ++bar) {
    model::Measure m;
    m.id = "m" + std::to_string(bar);
    m.order = bar;
    m.duration = Rational{1, 1};
    d.measures.push_back(m);
  }
  return d;
}

inline void add(model::Document& d, std::vector<model::Event> events) {
  for (auto& e : events) model::push(d.events, std::move(e));
}

inline void set_display(model::Document& d, const std::string& event_id, std::string step, int octave) {
  d.event_zudadava[event_id].unpitched_display = zudadava::UnpitchedDisplay{std::move(step), octave};
}

// One case of a rule table: an edit of the bare score and the answer.
struct Case {
  std::string name;
  std::function<void(model::Document&)> build;
  std::string error;  // empty: passes
};

inline std::string outcome(const std::expected<void, std::string>& r) { return r ? std::string() : r.error(); }

}  // namespace ties_fixture
