// The readers and writers of the records in tasks_json.h, instantiated once
// (records/instantiate.h) and declared extern everywhere else.

#include "model/tasks_json.h"

QM_RECORD_INSTANTIATE(model::TaskRecord);
