// The readers and writers of the records in tempo_json.h, instantiated once
// (records/instantiate.h) and declared extern everywhere else.

#include "model/tempo_json.h"

QM_RECORD_INSTANTIATE(model::TempoChange);
QM_RECORD_INSTANTIATE(model::TempoBeat);
QM_RECORD_INSTANTIATE(model::ExactTempoBpm);
