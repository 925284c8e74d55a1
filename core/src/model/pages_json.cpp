// The readers and writers of the records in pages_json.h, instantiated once
// (records/instantiate.h) and declared extern everywhere else.

#include "model/pages_json.h"

QM_RECORD_INSTANTIATE(model::PageMargins);
QM_RECORD_INSTANTIATE(model::PageSpec);
