#pragma once
// JSON forms of the tempo records. A tempo change leaves out an absent text,
// a false `shown` and an absent timing track; a metronome marking leaves out
// zero dots. `quarter_bpm` is a whole number in a change and a rational in an
// exact tempo, and each reader refuses the other form.

#include "model/tempo.h"
#include "rational/rational_json.h"
#include "records/instantiate.h"
#include "records/record.h"

template <>
struct records::Describe<model::TempoChange> {
  using T = model::TempoChange;
  static constexpr std::string_view name = "TempoChange";
  static constexpr auto fields = std::tuple{records::field("text", &T::text).defaulted().omit_absent(),
                                            records::field("shown", &T::shown).defaulted().omit_false(),
                                            records::field("at", &T::at),
                                            records::field("quarter_bpm", &T::quarter_bpm),
                                            records::field("timing_track_id", &T::timing_track_id).defaulted().omit_absent()};
};

template <>
struct records::Describe<model::TempoBeat> {
  using T = model::TempoBeat;
  static constexpr std::string_view name = "TempoBeat";
  static constexpr auto fields = std::tuple{records::field("at", &T::at),
                                            records::field("unit", &T::unit),
                                            records::field("dots", &T::dots).defaulted().omit_zero(),
                                            records::field("per_minute", &T::per_minute),
                                            records::field("timing_track_id", &T::timing_track_id).defaulted().omit_absent()};
};

template <>
struct records::Describe<model::ExactTempoBpm> {
  using T = model::ExactTempoBpm;
  static constexpr std::string_view name = "ExactTempoBpm";
  static constexpr auto fields = std::tuple{records::field("at", &T::at), records::field("quarter_bpm", &T::quarter_bpm),
                                            records::field("timing_track_id", &T::timing_track_id).defaulted().omit_absent()};
};

// Instantiated once, in tempo_json.cpp.
QM_RECORD_EXTERN(model::TempoChange);
QM_RECORD_EXTERN(model::TempoBeat);
QM_RECORD_EXTERN(model::ExactTempoBpm);
