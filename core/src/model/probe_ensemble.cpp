#include "model/condensing_json.h"
#include "model/cues_json.h"
#include "model/ensemble_json.h"
#include "model/probe_registry.h"
#include "model/sounds_json.h"
#include "records/probe.h"

namespace model {

std::span<const records::ProbeEntry> probe_ensemble() {
  static constexpr records::ProbeEntry entries[] = {
      records::probe_entry<model::Player>("Player"),
      records::probe_entry<model::Instrument>("Instrument"),
      records::probe_entry<model::Assignment>("Assignment"),
      records::probe_entry<model::TimeScopedAssignment>("TimeScopedAssignment"),
      records::probe_entry<model::Projection>("Projection"),
      records::probe_entry<model::AllocationLabel>("AllocationLabel"),
      records::probe_entry<model::InstrumentSound>("InstrumentSound"),
      records::probe_entry<model::MixChannel>("MixChannel"),
      records::probe_entry<model::DrumMapEntry>("DrumMapEntry"),
      records::probe_entry<model::CueSource>("CueSource"),
      records::probe_entry<model::CueRecord>("CueRecord"),
      records::probe_entry<model::CuePolicy>("CuePolicy"),
      records::probe_entry<model::CondensingChange>("CondensingChange"),
      records::probe_entry<model::DecondenseObject>("DecondenseObject"),
      records::probe_entry<model::UnresolvedAssignment>("UnresolvedAssignment"),
      records::probe_entry<model::OmittedAssignment>("OmittedAssignment"),
      records::probe_entry<model::DecondenseAssignment>("DecondenseAssignment"),
      records::probe_entry<model::PianoReduction>("PianoReduction"),
  };
  return entries;
}

}  // namespace model
