// The readers and writers of the records in receipts_json.h, instantiated once
// (records/instantiate.h) and declared extern everywhere else.

#include "model/receipts_json.h"

QM_RECORD_INSTANTIATE(model::Receipt);
