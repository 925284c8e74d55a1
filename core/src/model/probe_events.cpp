#include "model/probe_registry.h"

#include "model/events_json.h"
#include "records/probe.h"

// The family's readers and writers, instantiated once (records/instantiate.h).
QM_RECORD_INSTANTIATE(model::Provenance);
QM_RECORD_INSTANTIATE(model::Tuplet);
QM_RECORD_INSTANTIATE(model::Event);
QM_RECORD_INSTANTIATE(model::TupletRelation);
QM_RECORD_INSTANTIATE(model::Tie);
QM_RECORD_INSTANTIATE(model::Slur);
QM_RECORD_INSTANTIATE(model::TiePitchMode);
QM_RECORD_INSTANTIATE(model::SustainTie);
QM_RECORD_INSTANTIATE(model::Anchor);
QM_RECORD_INSTANTIATE(model::Span);
QM_RECORD_INSTANTIATE(model::BeamGroup);
QM_RECORD_INSTANTIATE(model::AuthoredException);
QM_RECORD_INSTANTIATE(model::ChordMemberStyle);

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
