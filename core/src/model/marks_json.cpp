// The readers and writers of the records in marks_json.h, instantiated once
// (records/instantiate.h) and declared extern everywhere else.

#include "model/marks_json.h"

QM_RECORD_INSTANTIATE(model::DynamicMark);
QM_RECORD_INSTANTIATE(model::Articulation);
QM_RECORD_INSTANTIATE(model::Ornament);
QM_RECORD_INSTANTIATE(model::Tremolo);
QM_RECORD_INSTANTIATE(model::Arpeggio);
QM_RECORD_INSTANTIATE(model::GlissandoLine);
QM_RECORD_INSTANTIATE(model::HarpPedalMark);
QM_RECORD_INSTANTIATE(model::AccidentalDisplay);
QM_RECORD_INSTANTIATE(model::PlaybackShaping);
