// The readers and writers of the records in chords_json.h, instantiated once
// (records/instantiate.h) and declared extern everywhere else.

#include "model/chords_json.h"

QM_RECORD_INSTANTIATE(model::ChordDegree);
QM_RECORD_INSTANTIATE(model::ChordDiagram);
QM_RECORD_INSTANTIATE(model::ChordSymbol);
