#pragma once
// JSON forms of the MIDI source take and its parts. Every record skips keys
// it does not know. The take leaves out empty issue and disposition lists and
// absent estimates; a disposition always writes its channel (null when
// absent); the options always write all 22 keys.

#include "model/fidelity_names.h"
#include "model/index_codecs.h"
#include "model/midi_take.h"
#include "records/enums.h"
#include "records/instantiate.h"
#include "records/record.h"

template <>
struct records::EnumDescribe<midi::MidiFidelityState> {
  static constexpr std::string_view name = "MidiFidelityState";
  static constexpr auto tags = model::kFidelityStateNames;
};

template <>
struct records::Describe<midi::QuantizeOptions> {
  using T = midi::QuantizeOptions;
  static constexpr std::string_view name = "QuantizeOptions";
  static constexpr auto fields = std::tuple{
      records::field("lock_straight_subdivisions", &T::lock_straight_subdivisions).defaulted(),
      records::field("finest_grid", &T::finest_grid).defaulted(),
      records::field("infer_key", &T::infer_key).defaulted(),
      records::field("spell_by_context", &T::spell_by_context).defaulted(),
      records::field("split_keyboard_hands", &T::split_keyboard_hands).defaulted(),
      records::field("split_point", &T::split_point).defaulted(),
      records::field("clef_by_register", &T::clef_by_register).defaulted(),
      records::field("notate_tuplets", &T::notate_tuplets).defaulted(),
      records::field("legato_cleanup", &T::legato_cleanup).defaulted(),
      records::field("pedal_marks", &T::pedal_marks).defaulted(),
      records::field("track_beats", &T::track_beats).defaulted(),
      records::field("swing", &T::swing).defaulted(),
      records::field("notated_playback", &T::notated_playback).defaulted(),
      records::field("hand_split_quantized", &T::hand_split_quantized).defaulted(),
      records::field("pedal_ioi_ends", &T::pedal_ioi_ends).defaulted(),
      records::field("spell_ps13", &T::spell_ps13).defaulted(),
      records::field("staff_learned", &T::staff_learned).defaulted(),
      records::field("release_reading", &T::release_reading).defaulted(),
      records::field("value_model", &T::value_model).defaulted(),
      records::field("staff_hmm", &T::staff_hmm).defaulted(),
      records::field("staff_hmm_span", &T::staff_hmm_span).defaulted(),
      records::field("spell_ps13_centred", &T::spell_ps13_centred).defaulted()};
};

template <>
struct records::Describe<midi::MidiNoteMapping> {
  using T = midi::MidiNoteMapping;
  static constexpr std::string_view name = "MidiNoteMapping";
  static constexpr auto fields =
      std::tuple{records::field_with<records::UsizeCodec>("source_event_index", &T::source_event_index),
                 records::field("zudadava_event_ids", &T::zudadava_event_ids)};
};

template <>
struct records::Describe<midi::MidiKeyEstimate> {
  using T = midi::MidiKeyEstimate;
  static constexpr std::string_view name = "MidiKeyEstimate";
  static constexpr auto fields =
      std::tuple{records::field("fifths", &T::fifths), records::field("mode", &T::mode),
                 records::field("correlation", &T::correlation), records::field("margin", &T::margin),
                 records::field("source", &T::source)};
};

template <>
struct records::Describe<midi_readable::MeterEstimate> {
  using T = midi_readable::MeterEstimate;
  static constexpr std::string_view name = "MeterEstimate";
  static constexpr auto fields = std::tuple{records::field("numerator", &T::numerator),
                                            records::field("denominator", &T::denominator),
                                            records::field("confidence", &T::confidence)};
};

template <>
struct records::Describe<midi::MidiImportIssue> {
  using T = midi::MidiImportIssue;
  static constexpr std::string_view name = "MidiImportIssue";
  static constexpr auto fields =
      std::tuple{records::field("kind", &T::kind),
                 records::field_with<model::UsizeListCodec>("source_event_indices", &T::source_event_indices),
                 records::field("message", &T::message)};
};

template <>
struct records::Describe<midi::MidiSourceDisposition> {
  using T = midi::MidiSourceDisposition;
  static constexpr std::string_view name = "MidiSourceDisposition";
  // The channel is optional without a default: the array form spells it out.
  static constexpr auto fields =
      std::tuple{records::field_with<records::UsizeCodec>("source_event_index", &T::source_event_index),
                 records::field("source_track", &T::source_track),
                 records::field("source_tick", &T::source_tick),
                 records::field("source_port", &T::source_port),
                 records::field("source_channel", &T::source_channel),
                 records::field("category", &T::category),
                 records::field("state", &T::state),
                 records::field("detail", &T::detail)};
};

template <>
struct records::Describe<midi::MidiSourceTake> {
  using T = midi::MidiSourceTake;
  static constexpr std::string_view name = "MidiSourceTake";
  static constexpr auto fields =
      std::tuple{records::field("smf_bytes", &T::smf_bytes),
                 records::field("source_digest", &T::source_digest),
                 records::field("options", &T::options),
                 records::field("note_mapping", &T::note_mapping),
                 records::field("issues", &T::issues).defaulted().omit_empty(),
                 records::field("dispositions", &T::dispositions).defaulted().omit_empty(),
                 records::field("key_estimate", &T::key_estimate).defaulted().omit_absent(),
                 records::field("meter_estimate", &T::meter_estimate).defaulted().omit_absent()};
};

// Instantiated once, in midi_take_json.cpp.
QM_RECORD_EXTERN(midi::QuantizeOptions);
QM_RECORD_EXTERN(midi::MidiNoteMapping);
QM_RECORD_EXTERN(midi::MidiKeyEstimate);
QM_RECORD_EXTERN(midi_readable::MeterEstimate);
QM_RECORD_EXTERN(midi::MidiImportIssue);
QM_RECORD_EXTERN(midi::MidiSourceDisposition);
QM_RECORD_EXTERN(midi::MidiSourceTake);
