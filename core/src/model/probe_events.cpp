#include "model/probe_registry.h"

#include "model/events_json.h"
#include "records/probe.h"

namespace model {

std::span<const records::ProbeEntry> probe_events() {
  static constexpr records::ProbeEntry entries[] = {
      records::probe_entry<model::Event>("Event"),
      records::probe_entry<model::Provenance>("Provenance"),
      records::probe_entry<model::Tuplet>("Tuplet"),
      records::probe_entry<model::TupletRelation>("TupletRelation"),
      records::probe_entry<model::TupletBracket>("TupletBracket"),
      records::probe_entry<model::Tie>("Tie"),
      records::probe_entry<model::Slur>("Slur"),
      records::probe_entry<model::TiePitchMode>("TiePitchMode"),
      records::probe_entry<model::TieMode>("TieMode"),
      records::probe_entry<model::SustainTie>("SustainTie"),
      records::probe_entry<model::SustainTieKind>("SustainTieKind"),
      records::probe_entry<model::Span>("Span"),
      records::probe_entry<model::Anchor>("Anchor"),
      records::probe_entry<model::BeamGroup>("BeamGroup"),
      records::probe_entry<model::AuthoredException>("AuthoredException"),
      records::probe_entry<model::ChordMemberStyle>("ChordMemberStyle"),
  };
  return entries;
}

}  // namespace model
