// The readers and writers of the records in passes_json.h, instantiated once
// (records/instantiate.h) and declared extern everywhere else.

#include "model/passes_json.h"

QM_RECORD_INSTANTIATE(model::TacetMark);
QM_RECORD_INSTANTIATE(model::pass_effect::Dynamic);
QM_RECORD_INSTANTIATE(model::pass_effect::Variant);
QM_RECORD_INSTANTIATE(model::PassOverride);
