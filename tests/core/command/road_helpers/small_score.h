#pragma once
// A two-staff score for the road helper tests: staff s1 of assignment a1 with
// voice v1, staff s2 of assignment a2 with voice v2, bars m1 and m2 of one
// whole note, and helpers to add events and parse JSON literals.

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "json/reader.h"
#include "json/writer.h"
#include "model/document.h"

namespace road_test {

inline json::Value parse(std::string_view text) {
  auto v = json::parse(text);
  EXPECT_TRUE(v.has_value()) << text;
  return v ? std::move(*v) : json::Value();
}

inline std::string text_of(const json::Value& v) { return json::to_compact(v); }

inline model::Event note(std::string id, std::string voice, std::string measure, rational::Rational offset,
                         rational::Rational duration = {1, 4}, std::vector<pitch::Pitch> pitches = {}) {
  model::Event e;
  e.id = std::move(id);
  e.voice_id = std::move(voice);
  e.measure_id = std::move(measure);
  e.offset = offset;
  e.duration = duration;
  e.kind = "note";
  e.pitches = pitches.empty() ? std::vector<pitch::Pitch>{pitch::Pitch::natural('C', 4)} : std::move(pitches);
  return e;
}

inline model::Event rest(std::string id, std::string voice, std::string measure, rational::Rational offset) {
  model::Event e = note(std::move(id), std::move(voice), std::move(measure), offset);
  e.kind = "rest";
  e.pitches.clear();
  return e;
}

inline void add(model::Document& doc, model::Event e) { model::push(doc.events, std::move(e)); }

inline void remove_event(model::Document& doc, std::string_view id) {
  std::erase_if(doc.events.write(), [&](const model::SharedEvent& e) { return e->id == id; });
}

inline model::Document two_staves() {
  model::Document doc;
  doc.document_id = "doc_1";
  doc.measures = {model::Measure{"m1", 1, {1, 1}}, model::Measure{"m2", 2, {1, 1}}};
  doc.assignments = {model::Assignment{"a1", {}, std::nullopt}, model::Assignment{"a2", {}, std::nullopt}};
  doc.staffs = {model::Staff{"s1", "a1", "treble"}, model::Staff{"s2", "a2", "bass"}};
  doc.voices = {model::Voice{"v1", "s1"}, model::Voice{"v2", "s2"}};
  return doc;
}

}  // namespace road_test
