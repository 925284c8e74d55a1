// The readers and writers of the records in profiles_json.h, instantiated once
// (records/instantiate.h) and declared extern everywhere else.

#include "model/profiles_json.h"

QM_RECORD_INSTANTIATE(model::Profile);
