// The readers and writers of the records in ensemble_json.h, instantiated once
// (records/instantiate.h) and declared extern everywhere else.

#include "model/ensemble_json.h"

QM_RECORD_INSTANTIATE(model::Player);
QM_RECORD_INSTANTIATE(model::Instrument);
QM_RECORD_INSTANTIATE(model::Assignment);
QM_RECORD_INSTANTIATE(model::TimeScopedAssignment);
QM_RECORD_INSTANTIATE(model::Projection);
QM_RECORD_INSTANTIATE(model::AllocationLabel);
