// The readers and writers of the records in sounds_json.h, instantiated once
// (records/instantiate.h) and declared extern everywhere else.

#include "model/sounds_json.h"

QM_RECORD_INSTANTIATE(model::InstrumentSound);
QM_RECORD_INSTANTIATE(model::MixChannel);
QM_RECORD_INSTANTIATE(model::DrumMapEntry);
