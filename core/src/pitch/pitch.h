#pragma once
// Spelled pitches: a step letter, an octave and an alteration, kept as written
// so that enharmonic spellings (C sharp, D flat) stay distinct; intervals that
// move both the letter and the alteration; and the numbers derived from them.

#include <cstdint>
#include <expected>
#include <iosfwd>
#include <string>
#include <string_view>

#include <fmt/core.h>

#include "base/error_kind.h"
#include "rational/rational.h"

namespace pitch {

enum class PitchError : std::uint8_t {
  Overflow,           // an octave, alteration or fifths number leaves 32 bits
  UnsupportedTuning,  // step not one letter A to G, or alteration not whole
};

constexpr std::string_view to_text(PitchError e) {
  return e == PitchError::Overflow ? "Overflow" : "UnsupportedTuning";
}

template <class T>
using Result = std::expected<T, PitchError>;

constexpr base::ErrorKind error_kind(PitchError e) {
  return e == PitchError::Overflow ? base::ErrorKind::Overflow : base::ErrorKind::Unsupported;
}

// A transposition: letter steps (7 an octave) and semitones (12 an octave),
// both negative downwards.
struct Interval {
  std::int32_t diatonic_steps = 0;
  std::int32_t semitones = 0;

  friend constexpr bool operator==(const Interval&, const Interval&) = default;
};

struct Pitch {
  // "C" ... "B"; stored as given, so an unsupported text is kept and refused
  // only by the arithmetic.
  std::string step;
  std::int32_t octave = 0;  // middle C is in octave 4
  rational::Rational alter{};  // semitones: 1 sharp, -1 flat; fractions are microtones

  // Step text, octave and alteration by value (alterations as rationals).
  friend bool operator==(const Pitch&, const Pitch&) = default;

  static Pitch natural(char step, std::int32_t octave);
  // 0 (C) to 6 (B); the alteration is not looked at.
  static Result<std::int32_t> step_index(const Pitch& p);
  // 12 * octave + letter semitones + alteration + 12: middle C is 60, as MIDI.
  static Result<__int128> chromatic_value(const Pitch& p);
  // The chromatic value plus the transposition's semitones; not clamped to 0-127.
  static Result<std::int64_t> sounding_midi(const Pitch& p, Interval transposition);
  // The letter moves by the interval's steps; the alteration takes up whatever
  // the semitones require, however large.
  static Result<Pitch> transpose(const Pitch& p, Interval interval);
};

// Position on the line of fifths of a letter with a whole alteration
// (F -1, C 0, G 1, ... B 5; each sharp adds 7).
Result<std::int32_t> pitch_class_fifths(std::string_view step, std::int32_t alteration);

// The fifths by which an interval moves a key: where middle C lands.
Result<std::int32_t> interval_fifths(Interval interval);

// Debug-like text forms for messages:
// Pitch { step: "C", octave: 4, alter: Rational { n: 0, d: 1 } }
// Interval { diatonic_steps: 2, semitones: 4 }
std::string to_text(const Pitch& p);
std::string to_text(Interval i);

std::ostream& operator<<(std::ostream& os, const Pitch& p);
std::ostream& operator<<(std::ostream& os, Interval i);
std::ostream& operator<<(std::ostream& os, PitchError e);

}  // namespace pitch

template <>
struct fmt::formatter<pitch::PitchError> : fmt::formatter<std::string_view> {
  template <class Context>
  auto format(pitch::PitchError e, Context& ctx) const {
    return fmt::formatter<std::string_view>::format(pitch::to_text(e), ctx);
  }
};

template <>
struct fmt::formatter<pitch::Pitch> : fmt::formatter<std::string_view> {
  template <class Context>
  auto format(const pitch::Pitch& p, Context& ctx) const {
    return fmt::formatter<std::string_view>::format(pitch::to_text(p), ctx);
  }
};

template <>
struct fmt::formatter<pitch::Interval> : fmt::formatter<std::string_view> {
  template <class Context>
  auto format(pitch::Interval i, Context& ctx) const {
    return fmt::formatter<std::string_view>::format(pitch::to_text(i), ctx);
  }
};
