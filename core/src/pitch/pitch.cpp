#include "pitch/pitch.h"

#include <array>
#include <limits>
#include <optional>
#include <ostream>

#include <fmt/format.h>

#include "json/error.h"

namespace pitch {
namespace {

// Letters by step index, C 0 to B 6.
struct Letter {
  char name;
  std::int32_t semitones;  // above C
  std::int32_t fifths;     // position on the line of fifths
};

constexpr std::array<Letter, 7> kLetters{{
    {'C', 0, 0}, {'D', 2, 2}, {'E', 4, 4}, {'F', 5, -1}, {'G', 7, 1}, {'A', 9, 3}, {'B', 11, 5},
}};

// The step index of a single uppercase letter A to G, the only steps the
// arithmetic supports.
constexpr std::optional<std::int32_t> letter_index(std::string_view step) {
  if (step.size() != 1) return std::nullopt;
  for (std::int32_t i = 0; i < 7; ++i) {
    if (kLetters[i].name == step[0]) return i;
  }
  return std::nullopt;
}

template <class T>
constexpr bool fits_i32(T v) {
  return v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max();
}

// A letter plus a whole alteration, or UnsupportedTuning.
struct Spelled {
  std::int32_t index;
  std::int32_t alteration;
};

Result<Spelled> spelled(const Pitch& p) {
  auto i = letter_index(p.step);
  if (!i || p.alter.d != 1) return std::unexpected(PitchError::UnsupportedTuning);
  return Spelled{*i, p.alter.n};
}

// The step text quoted and escaped, as texts appear in messages (C1 controls
// kept as they are).
std::string quoted(std::string_view s) { return json::quoted(s, {.c1_controls = false}); }

}  // namespace

Pitch Pitch::natural(char step, std::int32_t octave) { return Pitch{std::string(1, step), octave, rational::Rational{0, 1}}; }

Result<std::int32_t> Pitch::step_index(const Pitch& p) {
  auto i = letter_index(p.step);
  if (!i) return std::unexpected(PitchError::UnsupportedTuning);
  return *i;
}

Result<__int128> Pitch::chromatic_value(const Pitch& p) {
  auto s = spelled(p);
  if (!s) return std::unexpected(s.error());
  return static_cast<__int128>(12) * p.octave + kLetters[s->index].semitones + s->alteration + 12;
}

Result<std::int64_t> Pitch::sounding_midi(const Pitch& p, Interval transposition) {
  auto v = chromatic_value(p);
  if (!v) return std::unexpected(v.error());
  // At most about 2^35 in magnitude, so it always fits.
  return static_cast<std::int64_t>(*v + transposition.semitones);
}

Result<Pitch> Pitch::transpose(const Pitch& p, Interval interval) {
  auto s = spelled(p);
  if (!s) return std::unexpected(s.error());
  const std::int64_t diatonic = std::int64_t{7} * p.octave + s->index + interval.diatonic_steps;
  std::int64_t octave = diatonic / 7;
  if (diatonic % 7 < 0) --octave;  // floor, so the index stays 0 to 6 below octave 0
  const auto index = static_cast<std::size_t>(diatonic - 7 * octave);
  if (!fits_i32(octave)) return std::unexpected(PitchError::Overflow);
  // Keeps the chromatic value of the result equal to the input's plus the semitones.
  const __int128 alteration = static_cast<__int128>(kLetters[s->index].semitones) + interval.semitones + s->alteration +
                              __int128{12} * (p.octave - octave) - kLetters[index].semitones;
  if (!fits_i32(alteration)) return std::unexpected(PitchError::Overflow);
  return Pitch{std::string(1, kLetters[index].name), static_cast<std::int32_t>(octave),
               rational::Rational{static_cast<std::int32_t>(alteration), 1}};
}

Result<std::int32_t> pitch_class_fifths(std::string_view step, std::int32_t alteration) {
  auto i = letter_index(step);
  if (!i) return std::unexpected(PitchError::UnsupportedTuning);
  const std::int64_t sharps = std::int64_t{7} * alteration;
  if (!fits_i32(sharps)) return std::unexpected(PitchError::Overflow);
  const std::int64_t fifths = sharps + kLetters[*i].fifths;
  if (!fits_i32(fifths)) return std::unexpected(PitchError::Overflow);
  return static_cast<std::int32_t>(fifths);
}

Result<std::int32_t> interval_fifths(Interval interval) {
  auto moved = Pitch::transpose(Pitch::natural('C', 4), interval);
  if (!moved) return std::unexpected(moved.error());
  // A transposed pitch always has a letter and a whole alteration.
  return pitch_class_fifths(moved->step, moved->alter.n);
}

std::string to_text(const Pitch& p) {
  return fmt::format("Pitch {{ step: {}, octave: {}, alter: {} }}", quoted(p.step), p.octave, p.alter);
}

std::string to_text(Interval i) {
  return fmt::format("Interval {{ diatonic_steps: {}, semitones: {} }}", i.diatonic_steps, i.semitones);
}

std::ostream& operator<<(std::ostream& os, const Pitch& p) { return os << to_text(p); }
std::ostream& operator<<(std::ostream& os, Interval i) { return os << to_text(i); }
std::ostream& operator<<(std::ostream& os, PitchError e) { return os << to_text(e); }

}  // namespace pitch
