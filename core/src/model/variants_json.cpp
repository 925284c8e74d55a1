// The readers and writers of the records in variants_json.h, instantiated once
// (records/instantiate.h) and declared extern everywhere else.

#include "model/variants_json.h"

QM_RECORD_INSTANTIATE(model::VariantEventState);
QM_RECORD_INSTANTIATE(model::VariantEventMapping);
QM_RECORD_INSTANTIATE(model::Variant);
