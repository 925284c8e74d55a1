#pragma once
// The small piano score of the model tests, which passes every check, and
// the product's contract schema.

#include <gtest/gtest.h>

#include "core/model/document/fixture.h"
#include "json/reader.h"
#include "persist/validate.h"
#include "schema/contract.h"

namespace gate_fixture {

using document_fixture::note;
using rational::Rational;

inline const schema::ContractSchema& contract() {
  static const schema::ContractSchema schema = [] {
    auto loaded = schema::ContractSchema::load();
    if (!loaded) ADD_FAILURE() << loaded.error();
    return loaded ? *loaded : schema::ContractSchema(json::Value(json::Object{}));
  }();
  return schema;
}

// The model tests' score ties C5 to D5; the tie check refuses that, so here
// the tied note repeats its pitch.
inline model::Document clean_score() {
  model::Document d = document_fixture::small_score();
  for (model::SharedEvent& e : d.events.write())
    if (e->id == "e11") e.write().pitches = {pitch::Pitch{"C", 5, Rational{0, 1}}};
  return d;
}

inline json::Value parse(std::string_view text) {
  auto v = json::parse(text);
  if (!v) ADD_FAILURE() << v.error().to_string();
  return v ? *v : json::Value();
}

}  // namespace gate_fixture
