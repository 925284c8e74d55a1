#pragma once
// Small scores for the resolve tests: a flute and a B-flat clarinet with a
// part and a concert-pitch view, and a crowded version of it for the
// parallel paths; and a guard of the engraving thread-count switch.

#include <fmt/format.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/model/document/fixture.h"
#include "engraving/engrave_threads.h"
#include "model/document.h"

namespace resolve_fixture {

using rational::Rational;

inline pitch::Pitch p(std::string step, int octave, Rational alter = {}) {
  return pitch::Pitch{std::move(step), octave, alter};
}

// A quarter-note C5 of the user's making.
inline model::Event note(std::string id, std::string measure, std::string voice, Rational offset = {0, 1}) {
  return document_fixture::note(std::move(id), std::move(measure), std::move(voice), offset, "C", 5);
}

inline model::LayoutOverride stem(std::string layout, std::string object, std::string direction) {
  return model::LayoutOverride{"o_" + layout + object, std::move(layout), std::move(object), "stem_direction",
                               json::Value(std::move(direction))};
}

// A flute (staff s1, voices v1 and v1b) and a clarinet in B-flat (staff s2,
// voice v2); bar m2 is stored before bar m1 but sorts after it. Layouts: the
// full score, the clarinet part and a concert-pitch view.
inline model::Document duo(std::vector<model::Event> events) {
  document_fixture::empty_style_store();
  model::Document d = model::Document::make("duo");
  d.assignments.push_back(model::Assignment{"a1", model::Instrument{"fl", "Flute", "Fl.", {0, 0}}, "p1"});
  d.assignments.push_back(model::Assignment{"a2", model::Instrument{"cl", "Clarinet", "Cl.", {-1, -2}}, "p2"});
  d.staffs.push_back(model::Staff{"s1", "a1", "treble"});
  d.staffs.push_back(model::Staff{"s2", "a2", "treble"});
  d.voices.push_back(model::Voice{"v1", "s1"});
  d.voices.push_back(model::Voice{"v1b", "s1"});
  d.voices.push_back(model::Voice{"v2", "s2"});
  d.measures.push_back(model::Measure{"m2", 2, {1, 1}});
  d.measures.push_back(model::Measure{"m1", 1, {1, 1}});
  model::Layout part;
  part.id = "part_cl";
  part.kind = "part";
  part.assignment_ids = {"a2"};
  d.layouts.push_back(part);
  model::Layout concert;
  concert.id = "concert";
  concert.kind = "score";
  d.layouts.push_back(concert);
  d.concert_pitch_layouts.push_back("concert");
  d.events = model::collect_events(std::move(events));
  return d;
}

// Enough events for every fan-out to use eight workers and for the sort to
// be cut into parts, stored far from the layout's order: bars shuffled, the
// lower staff first, offsets cycling. Within a bar and voice, notes i and
// i + 80 share their id and their offset, so only their place in `events`
// orders them.
inline model::Document crowded_score() {
  std::vector<model::Event> events;
  const char* voices[] = {"v2", "v1b", "v1"};
  for (int bar = 59; bar >= 0; --bar)
    for (int voice = 0; voice < 3; ++voice)
      for (int i = 0; i < 120; ++i) {
        auto e = note(fmt::format("e{}_{}_{}", bar, voice, i % 80), "b" + std::to_string(bar), voices[voice],
                      Rational{i % 40, 40});
        e.pitches = {p("C", 4 + i % 3, {i % 2, 1})};
        events.push_back(std::move(e));
      }
  auto d = duo(std::move(events));
  d.measures.clear();
  for (int bar = 0; bar < 60; ++bar)
    d.measures.push_back(model::Measure{"b" + std::to_string(bar), (bar * 37) % 60 + 1, {1, 1}});
  d.overrides.push_back(stem("concert", "e3_1_7", "down"));
  return d;
}

// Sets the engraving thread count for a test and restores the switch after.
class ThreadCountSwitch {
 public:
  ThreadCountSwitch() {
    if (const char* v = std::getenv(engraving::kEngraveThreadsVar)) saved_ = v;
  }
  ThreadCountSwitch(const ThreadCountSwitch&) = delete;
  ThreadCountSwitch& operator=(const ThreadCountSwitch&) = delete;
  ~ThreadCountSwitch() {
    if (saved_) setenv(engraving::kEngraveThreadsVar, saved_->c_str(), 1);
    else unsetenv(engraving::kEngraveThreadsVar);
  }
  void set(int threads) { setenv(engraving::kEngraveThreadsVar, std::to_string(threads).c_str(), 1); }

 private:
  std::optional<std::string> saved_;
};

}  // namespace resolve_fixture
