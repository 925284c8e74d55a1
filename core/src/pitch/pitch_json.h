#pragma once
// JSON forms of spelled pitches and intervals: {"step":"F","octave":3,
// "alter":{"n":1,"d":1}} and {"diatonic_steps":2,"semitones":4}; every key is
// required, and each is also read from the array of its values.

#include "pitch/pitch.h"
#include "rational/rational_json.h"
#include "records/instantiate.h"
#include "records/record.h"

template <>
struct records::Describe<pitch::Pitch> {
  static constexpr std::string_view name = "Pitch";
  static constexpr auto fields = std::tuple{records::field("step", &pitch::Pitch::step),
                                            records::field("octave", &pitch::Pitch::octave),
                                            records::field("alter", &pitch::Pitch::alter)};
};

template <>
struct records::Describe<pitch::Interval> {
  static constexpr std::string_view name = "Interval";
  static constexpr auto fields = std::tuple{records::field("diatonic_steps", &pitch::Interval::diatonic_steps),
                                            records::field("semitones", &pitch::Interval::semitones)};
};

// Instantiated once, in pitch_json.cpp.
QM_RECORD_EXTERN(pitch::Pitch);
QM_RECORD_EXTERN(pitch::Interval);
