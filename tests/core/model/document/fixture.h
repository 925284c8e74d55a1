#pragma once
// A small score built the way the core builds one: a new document, then its
// tables filled through the record constructors. Two staves of one piano,
// three 4/4 bars (orders 1..3), quarter notes and a rest per bar.

#include <filesystem>
#include <string>

#include "model/document.h"
#include "model/style_store.h"

namespace document_fixture {

using rational::Rational;

// Points this thread's house-style store at a directory without a store.
inline void empty_style_store() {
  style_store::set_store_dir_for_test(std::filesystem::temp_directory_path() / "qm-document-tests-no-store");
}

inline model::Event note(std::string id, std::string measure, std::string voice, Rational offset,
                         std::string step = "C", int octave = 4) {
  model::Event e;
  e.id = std::move(id);
  e.measure_id = std::move(measure);
  e.voice_id = std::move(voice);
  e.offset = offset;
  e.duration = Rational{1, 4};
  e.kind = "note";
  e.pitches.push_back(pitch::Pitch{std::move(step), octave, Rational{0, 1}});
  e.provenance = model::Provenance::user();
  return e;
}

inline model::Document small_score() {
  empty_style_store();
  model::Document d = model::Document::make("doc-1");
  d.title = "Study";
  model::Assignment piano;
  piano.id = "a_piano";
  piano.instrument.definition_id = "instrument_piano";
  piano.instrument.display_name = "Piano";
  d.assignments.push_back(piano);
  d.players.push_back(model::Player{"p1", "Pianist", {"a_piano"}});
  d.staffs.push_back(model::Staff{"s_rh", "a_piano", "treble"});
  d.staffs.push_back(model::Staff{"s_lh", "a_piano", "bass"});
  d.voices.push_back(model::Voice{"v_rh", "s_rh"});
  d.voices.push_back(model::Voice{"v_lh", "s_lh"});
  for (int bar = 1; bar <= 3; ++bar) {
    model::Measure m;
    m.id = "m" + std::to_string(bar);
    m.order = bar;
    m.duration = Rational{1, 1};
    d.measures.push_back(m);
  }
  model::TimeSig ts;
  ts.measure_id = "m1";
  ts.numerator = 4;
  ts.denominator = 4;
  d.time_signatures.push_back(ts);
  for (int bar = 1; bar <= 3; ++bar) {
    const std::string m = "m" + std::to_string(bar);
    for (int beat = 0; beat < 3; ++beat)
      model::push(d.events, note("e" + std::to_string(bar) + std::to_string(beat), m, "v_rh", *Rational::make(beat, 4),
                                 std::string(1, static_cast<char>('C' + beat)), 5));
    model::Event rest = note("r" + std::to_string(bar), m, "v_rh", Rational{3, 4});
    rest.kind = "rest";
    rest.pitches.clear();
    model::push(d.events, rest);
    model::push(d.events, note("l" + std::to_string(bar), m, "v_lh", Rational{0, 1}, "C", 3));
  }
  d.ties.push_back(model::Tie{"t1", "e10", "e11"});
  d.slurs.push_back(model::Slur{"sl1", "e10", "e12"});
  d.dynamics.push_back(model::DynamicMark{"dyn1", "mf", "e10"});
  return d;
}

}  // namespace document_fixture
