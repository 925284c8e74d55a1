#include "model/probe_registry.h"

#include "model/chords_json.h"
#include "model/graphics_json.h"
#include "model/lyrics_json.h"
#include "model/passes_json.h"
#include "model/staff_groups_json.h"
#include "model/tempo_json.h"
#include "model/texts_json.h"
#include "records/probe.h"

namespace model {

std::span<const records::ProbeEntry> probe_texts() {
  static constexpr records::ProbeEntry entries[] = {
      records::probe_entry<model::TempoChange>("TempoChange"),
      records::probe_entry<model::TempoBeat>("TempoBeat"),
      records::probe_entry<model::ExactTempoBpm>("ExactTempoBpm"),
      records::probe_entry<model::RehearsalMark>("RehearsalMark"),
      records::probe_entry<model::TextObject>("TextObject"),
      records::probe_entry<model::TextFrame>("TextFrame"),
      records::probe_entry<model::PageScope>("PageScope"),
      records::probe_entry<model::PageBanner>("PageBanner"),
      records::probe_entry<model::FrameToken>("FrameToken"),
      records::probe_entry<model::GraphicObject>("GraphicObject"),
      records::probe_entry<model::VisualOnlySource>("VisualOnlySource"),
      records::probe_entry<model::ChordSymbol>("ChordSymbol"),
      records::probe_entry<model::ChordDegree>("ChordDegree"),
      records::probe_entry<model::ChordDiagram>("ChordDiagram"),
      records::probe_entry<model::LyricSyllable>("LyricSyllable"),
      records::probe_entry<model::LyricLineStyle>("LyricLineStyle"),
      records::probe_entry<model::TacetMark>("TacetMark"),
      records::probe_entry<model::PassOverride>("PassOverride"),
      records::probe_entry<model::PassEffect>("PassEffect"),
      records::probe_entry<model::staff_groups::StaffGroup>("StaffGroup"),
      records::probe_entry<model::staff_groups::GroupSymbol>("GroupSymbol"),
      records::probe_entry<model::staff_groups::GroupBarline>("GroupBarline"),
  };
  return entries;
}

}  // namespace model
