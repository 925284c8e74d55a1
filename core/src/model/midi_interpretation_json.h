#pragma once
// JSON forms of track interpretations, grid changes, discarded tracks and
// review entries. A track interpretation always writes `staff_id` (null when
// absent) and leaves out its other absent options and empty lists; a review
// entry always writes `resolution`.

#include "model/midi_interpretation.h"
#include "records/instantiate.h"
#include "records/record.h"

template <>
struct records::Describe<midi::GridChange> {
  using T = midi::GridChange;
  static constexpr std::string_view name = "GridChange";
  static constexpr auto fields = std::tuple{records::field("measure_id", &T::measure_id),
                                            records::field("beat", &T::beat),
                                            records::field("steps_per_quarter", &T::steps_per_quarter)};
};

template <>
struct records::Describe<midi::TrackInterpretation> {
  using T = midi::TrackInterpretation;
  static constexpr std::string_view name = "TrackInterpretation";
  // `staff_id` has no default, so a short array form fails at its position.
  static constexpr auto fields = std::tuple{records::field("source_track", &T::source_track),
                                            records::field("channel", &T::channel).defaulted().omit_absent(),
                                            records::field("role", &T::role).defaulted().omit_absent(),
                                            records::field("staff_id", &T::staff_id),
                                            records::field("voice_id", &T::voice_id).defaulted().omit_absent(),
                                            records::field("port", &T::port).defaulted().omit_absent(),
                                            records::field("program", &T::program).defaulted().omit_absent(),
                                            records::field("voice_ids", &T::voice_ids).defaulted().omit_empty(),
                                            records::field("staff_ids", &T::staff_ids).defaulted().omit_empty(),
                                            records::field("grid", &T::grid).defaulted().omit_empty()};
};

template <>
struct records::Describe<midi::DiscardedTrack> {
  using T = midi::DiscardedTrack;
  static constexpr std::string_view name = "DiscardedTrack";
  static constexpr auto fields =
      std::tuple{records::field("source_track", &T::source_track),
                 records::field_with<records::UsizeCodec>("note_count", &T::note_count)};
};

template <>
struct records::Describe<midi::ReviewEntry> {
  using T = midi::ReviewEntry;
  static constexpr std::string_view name = "ReviewEntry";
  static constexpr auto fields =
      std::tuple{records::field("kind", &T::kind), records::field("event_ids", &T::event_ids),
                 records::field("same_pitch", &T::same_pitch), records::field("resolution", &T::resolution).defaulted()};
};

// Instantiated once, in midi_interpretation_json.cpp.
QM_RECORD_EXTERN(midi::GridChange);
QM_RECORD_EXTERN(midi::TrackInterpretation);
QM_RECORD_EXTERN(midi::DiscardedTrack);
QM_RECORD_EXTERN(midi::ReviewEntry);
