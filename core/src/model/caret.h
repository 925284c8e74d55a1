#pragma once
// The note-entry caret: where the next entered note goes and with which
// length and octave. Runtime state of a document, never part of its JSON.

#include <cstdint>
#include <string>

#include "rational/rational.h"

namespace model {

struct Caret {
  std::string staff_id;  // may be empty: the voice's own staff
  std::string voice_id;
  std::string measure_id;
  rational::Rational offset{0, 1};
  rational::Rational duration{1, 4};  // a new document enters quarters
  std::int32_t octave = 5;

  friend bool operator==(const Caret&, const Caret&) = default;
};

}  // namespace model
