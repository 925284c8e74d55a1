#include "model/marks_json.h"
#include "model/probe_registry.h"
#include "records/probe.h"

namespace model {

std::span<const records::ProbeEntry> probe_marks() {
  static constexpr records::ProbeEntry entries[] = {
      records::probe_entry<model::DynamicMark>("DynamicMark"),
      records::probe_entry<model::Articulation>("Articulation"),
      records::probe_entry<model::Ornament>("Ornament"),
      records::probe_entry<model::OrnamentKind>("OrnamentKind"),
      records::probe_entry<model::Tremolo>("Tremolo"),
      records::probe_entry<model::Arpeggio>("Arpeggio"),
      records::probe_entry<model::GlissandoLine>("GlissandoLine"),
      records::probe_entry<model::HarpPedalMark>("HarpPedalMark"),
      records::probe_entry<model::AccidentalDisplay>("AccidentalDisplay"),
      records::probe_entry<model::AccidentalPolicy>("AccidentalPolicy"),
      records::probe_entry<model::PlaybackShaping>("PlaybackShaping"),
  };
  return entries;
}

}  // namespace model
