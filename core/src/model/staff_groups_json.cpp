// The readers and writers of the records in staff_groups_json.h, instantiated once
// (records/instantiate.h) and declared extern everywhere else.

#include "model/staff_groups_json.h"

QM_RECORD_INSTANTIATE(model::staff_groups::StaffGroup);
