#pragma once
// JSON forms of recorded takes, their audio and its bars, and performed
// notes. A take leaves out an absent split point and audio and a false
// `piano`; take audio leaves out empty bars; a bar always writes its notes.

#include "model/index_codecs.h"
#include "model/paste_records_json.h"
#include "model/recorded_takes.h"
#include "records/instantiate.h"
#include "records/record.h"

template <>
struct records::Describe<audio_idea::PerformedNote> {
  using T = audio_idea::PerformedNote;
  static constexpr std::string_view name = "PerformedNote";
  static constexpr auto fields =
      std::tuple{records::field("onset_s", &T::onset_s), records::field("offset_s", &T::offset_s),
                 records::field("midi", &T::midi), records::field("velocity", &T::velocity),
                 records::field("confidence", &T::confidence)};
};

template <>
struct records::Describe<midi_record::BarRange> {
  using T = midi_record::BarRange;
  static constexpr std::string_view name = "BarRange";
  static constexpr auto fields =
      std::tuple{records::field("measure_id", &T::measure_id), records::field("start_s", &T::start_s),
                 records::field("end_s", &T::end_s),
                 records::field_with<model::UsizeListCodec>("notes", &T::notes).defaulted()};
};

template <>
struct records::Describe<midi_record::TakeAudio> {
  using T = midi_record::TakeAudio;
  static constexpr std::string_view name = "TakeAudio";
  static constexpr auto fields =
      std::tuple{records::field("path", &T::path), records::field("sha256", &T::sha256),
                 records::field("sample_rate", &T::sample_rate),
                 records::field("bars", &T::bars).defaulted().omit_empty()};
};

template <>
struct records::Describe<midi_record::RecordedTake> {
  using T = midi_record::RecordedTake;
  static constexpr std::string_view name = "RecordedTake";
  static constexpr auto fields =
      std::tuple{records::field("notes", &T::notes),
                 records::field("bpm", &T::bpm),
                 records::field("count_in_s", &T::count_in_s),
                 records::field("caret", &T::caret),
                 records::field("lock_straight", &T::lock_straight),
                 records::field("split_point", &T::split_point).defaulted().omit_absent(),
                 records::field("audio", &T::audio).defaulted().omit_absent(),
                 records::field("piano", &T::piano).defaulted().omit_false()};
};

// Instantiated once, in recorded_takes_json.cpp.
QM_RECORD_EXTERN(audio_idea::PerformedNote);
QM_RECORD_EXTERN(midi_record::BarRange);
QM_RECORD_EXTERN(midi_record::TakeAudio);
QM_RECORD_EXTERN(midi_record::RecordedTake);
