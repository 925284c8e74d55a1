#pragma once
// Chord symbols: the typed text at an anchor, its parsed components, added,
// altered or omitted degrees, an optional fret diagram and an optional offset
// from the anchor.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "json/value.h"
#include "model/events.h"
#include "rational/rational.h"

namespace model {

struct ChordDegree {
  std::int32_t value = 0;
  std::int32_t alter = 0;
  std::string kind;  // "add" when an import names none
  bool visible = false;

  friend bool operator==(const ChordDegree&, const ChordDegree&) = default;
};

struct ChordDiagram {
  std::vector<std::optional<std::uint8_t>> strings;  // fret per string; none: no fret
  std::uint8_t first_fret = 1;

  friend bool operator==(const ChordDiagram&, const ChordDiagram&) = default;
};

struct ChordSymbol {
  std::string id;
  Anchor anchor;
  std::string text;
  bool visible = false;
  std::vector<json::Value> components;
  bool marked_unparsed = false;
  std::vector<ChordDegree> degrees;
  std::optional<ChordDiagram> diagram;
  std::optional<rational::Rational> offset;

  friend bool operator==(const ChordSymbol&, const ChordSymbol&) = default;
};

}  // namespace model
