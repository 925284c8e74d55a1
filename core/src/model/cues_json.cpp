// The readers and writers of the records in cues_json.h, instantiated once
// (records/instantiate.h) and declared extern everywhere else.

#include "model/cues_json.h"

QM_RECORD_INSTANTIATE(model::CueSource);
QM_RECORD_INSTANTIATE(model::CueRecord);
QM_RECORD_INSTANTIATE(model::CuePolicy);
