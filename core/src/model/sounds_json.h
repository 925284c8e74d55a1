#pragma once
// JSON forms of instrument sounds, mixer channels and percussion map rows.
// Every key of a sound and a channel is required; a map row always writes its
// `name` (also when empty) and leaves out an absent stem, legend and context.

#include "model/sounds.h"
#include "records/instantiate.h"
#include "records/record.h"

template <>
struct records::Describe<model::InstrumentSound> {
  using T = model::InstrumentSound;
  static constexpr std::string_view name = "InstrumentSound";
  static constexpr auto fields =
      std::tuple{records::field("assignment_id", &T::assignment_id),
                 records::field("definition_id", &T::definition_id), records::field("sound", &T::sound)};
};

template <>
struct records::Describe<model::MixChannel> {
  using T = model::MixChannel;
  static constexpr std::string_view name = "MixChannel";
  static constexpr auto fields =
      std::tuple{records::field("assignment_id", &T::assignment_id), records::field("volume", &T::volume),
                 records::field("pan", &T::pan), records::field("mute", &T::mute), records::field("solo", &T::solo)};
};

template <>
struct records::Describe<model::DrumMapEntry> {
  using T = model::DrumMapEntry;
  static constexpr std::string_view name = "DrumMapEntry";
  static constexpr auto fields = std::tuple{records::field("id", &T::id),
                                            records::field("assignment_id", &T::assignment_id),
                                            records::field("instrument_ref", &T::instrument_ref),
                                            records::field("name", &T::name).defaulted(),
                                            records::field("display_step", &T::display_step),
                                            records::field("display_octave", &T::display_octave),
                                            records::field("notehead", &T::notehead),
                                            records::field("midi_key", &T::midi_key),
                                            records::field("stem", &T::stem).defaulted().omit_absent(),
                                            records::field("legend", &T::legend).defaulted().omit_absent(),
                                            records::field("context_id", &T::context_id).defaulted().omit_absent()};
};

// Instantiated once, in sounds_json.cpp.
QM_RECORD_EXTERN(model::InstrumentSound);
QM_RECORD_EXTERN(model::MixChannel);
QM_RECORD_EXTERN(model::DrumMapEntry);
