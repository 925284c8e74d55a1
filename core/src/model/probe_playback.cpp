#include "model/probe_registry.h"

#include "model/clipboard_records_json.h"
#include "model/guitar_technique_json.h"
#include "model/midi_interpretation_json.h"
#include "model/midi_take_json.h"
#include "model/paste_records_json.h"
#include "model/playback_settings_json.h"
#include "model/promise_tags_json.h"
#include "model/recorded_takes_json.h"
#include "model/retained_source_json.h"
#include "model/selection_records_json.h"
#include "records/probe.h"

namespace model {

std::span<const records::ProbeEntry> probe_playback() {
  static constexpr records::ProbeEntry entries[] = {
      records::probe_entry<midi::MidiSourceTake>("MidiSourceTake"),
      records::probe_entry<midi::QuantizeOptions>("QuantizeOptions"),
      records::probe_entry<midi::MidiNoteMapping>("MidiNoteMapping"),
      records::probe_entry<midi::MidiKeyEstimate>("MidiKeyEstimate"),
      records::probe_entry<midi_readable::MeterEstimate>("MeterEstimate"),
      records::probe_entry<midi::MidiImportIssue>("MidiImportIssue"),
      records::probe_entry<midi::MidiFidelityState>("MidiFidelityState"),
      records::probe_entry<midi::MidiSourceDisposition>("MidiSourceDisposition"),
      records::probe_entry<midi::TrackInterpretation>("TrackInterpretation"),
      records::probe_entry<midi::GridChange>("GridChange"),
      records::probe_entry<midi::DiscardedTrack>("DiscardedTrack"),
      records::probe_entry<midi::ReviewEntry>("ReviewEntry"),
      records::probe_entry<midi_record::RecordedTake>("RecordedTake"),
      records::probe_entry<midi_record::TakeAudio>("TakeAudio"),
      records::probe_entry<midi_record::BarRange>("BarRange"),
      records::probe_entry<audio_idea::PerformedNote>("PerformedNote"),
      records::probe_entry<chord_playback::ChordPlayback>("ChordPlayback"),
      records::probe_entry<audio_unit_sounds::PlayerAudioUnit>("PlayerAudioUnit"),
      records::probe_entry<sound_map::BundledPack>("BundledPack"),
      records::probe_entry<paste::Target>("Target"),
      records::probe_entry<paste::PastePolicy>("PastePolicy"),
      records::probe_entry<paste::PasteMode>("PasteMode"),
      records::probe_entry<paste::FragmentRange>("FragmentRange"),
      records::probe_entry<paste::FragmentRelation>("FragmentRelation"),
      records::probe_entry<paste::OmittedTie>("OmittedTie"),
      // A marking alone reads through its list codec inside an event.
      records::probe_entry<paste::FragmentEvent>("FragmentEvent"),
      records::probe_entry<paste::Fragment>("Fragment"),
      records::probe_entry<techniques::TechniqueKind>("TechniqueKind"),
      records::probe_entry<passage::PassageSelection>("PassageSelection"),
      records::probe_entry<passage::PassagePoint>("PassagePoint"),
      records::probe_entry<selection::SelectionObjectRef>("SelectionObjectRef"),
      records::probe_entry<selection::SelectionFilter>("SelectionFilter"),
      records::probe_entry<selection::FilterScope>("FilterScope"),
      records::probe_entry<selection::FilterPredicate>("FilterPredicate"),
      records::probe_entry<selection::FilterMatch>("FilterMatch"),
      records::probe_entry<guitar::GuitarTechnique>("GuitarTechnique"),
      records::probe_entry<promises::Owner>("Owner"),
      records::probe_entry<promises::Scope>("Scope"),
      records::probe_entry<musicxml::MusicXmlSource>("MusicXmlSource"),
      records::probe_entry<musicxml::SourceWire>("SourceWire"),
      records::probe_entry<musicxml::MusicXmlSourceObject>("MusicXmlSourceObject"),
      records::probe_entry<musicxml::MusicXmlFidelityState>("MusicXmlFidelityState"),
      records::probe_entry<musicxml::TimedMusicXmlDirection>("TimedMusicXmlDirection"),
  };
  return entries;
}

}  // namespace model
