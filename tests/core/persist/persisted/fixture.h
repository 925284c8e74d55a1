#pragma once
// Stored texts of the small document score: its wrapper and bare forms, and a
// drum part of unpitched notes whose kit pieces the tests choose.

#include <optional>
#include <string>
#include <string_view>

#include "core/model/document/fixture.h"
#include "model/document_json.h"
#include "persist/persisted_document.h"
#include "records/api.h"

namespace persisted_fixture {

using document_fixture::small_score;

inline std::string bare_text(const model::Document& d) { return records::to_json(d); }

inline std::string wrapper_text(const model::Document& d) {
  return std::string(persist::kStoredDocumentPrefix) + records::to_json(d) + "}";
}

// Inserts `member` ("\"k\":v") as the first member of the object that starts
// at `at` (the offset of its '{').
inline std::string insert_member(std::string text, std::size_t at, std::string_view member) {
  const bool empty = text[at + 1] == '}';
  text.insert(at + 1, std::string(member) + (empty ? "" : ","));
  return text;
}

// An unpitched note of the drum staff, shown at `display` (step, octave) or
// without a display.
inline model::Event drum_note(model::Document& d, std::string id, std::string measure,
                              std::optional<std::pair<std::string, int>> display) {
  model::Event e = document_fixture::note(std::move(id), std::move(measure), "v_dr", rational::Rational{0, 1});
  e.pitches.clear();
  zudadava::EventZudadava notation;
  if (display) notation.unpitched_display = zudadava::UnpitchedDisplay{display->first, display->second};
  if (display) d.event_zudadava.insert_or_assign(e.id, notation);
  return e;
}

// The small score with a drum staff: k1 and k2 on the snare line (C5), k3 on
// the hi-hat (G5), k4 without a display, all unpitched; x1 a pitched note.
inline model::Document drum_score() {
  model::Document d = small_score();
  d.staffs.push_back(model::Staff{"s_dr", "a_piano", "percussion"});
  d.voices.push_back(model::Voice{"v_dr", "s_dr"});
  model::push(d.events, drum_note(d, "k1", "m1", std::pair{std::string("C"), 5}));
  model::push(d.events, drum_note(d, "k2", "m2", std::pair{std::string("C"), 5}));
  model::push(d.events, drum_note(d, "k3", "m3", std::pair{std::string("G"), 5}));
  model::push(d.events, drum_note(d, "k4", "m3", std::nullopt));
  return d;
}

}  // namespace persisted_fixture
