// The readers and writers of the records in layouts_json.h, instantiated once
// (records/instantiate.h) and declared extern everywhere else.

#include "model/layouts_json.h"

QM_RECORD_INSTANTIATE(model::LayoutOffset);
QM_RECORD_INSTANTIATE(model::Layout);
QM_RECORD_INSTANTIATE(model::LayoutBreak);
QM_RECORD_INSTANTIATE(model::LayoutOverride);
QM_RECORD_INSTANTIATE(model::LayoutWidth);
QM_RECORD_INSTANTIATE(model::StaffSpacing);
QM_RECORD_INSTANTIATE(model::LayoutIdentity);
QM_RECORD_INSTANTIATE(model::ApprovedLayout);
