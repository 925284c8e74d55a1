// The readers and writers of the records in events_json.h, instantiated once
// (records/instantiate.h) and declared extern everywhere else.

#include "model/events_json.h"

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
