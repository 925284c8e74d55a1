// The readers and writers of the records in staves_json.h, instantiated once
// (records/instantiate.h) and declared extern everywhere else.

#include "model/staves_json.h"

QM_RECORD_INSTANTIATE(model::Staff);
QM_RECORD_INSTANTIATE(model::Voice);
QM_RECORD_INSTANTIATE(model::StaffRange);
QM_RECORD_INSTANTIATE(model::StaffTuningLine);
QM_RECORD_INSTANTIATE(model::StaffTypeEvent);
QM_RECORD_INSTANTIATE(model::LinkedTab);
QM_RECORD_INSTANTIATE(model::TabPosition);
QM_RECORD_INSTANTIATE(model::CrossStaffNote);
QM_RECORD_INSTANTIATE(model::DivisiRegion);
QM_RECORD_INSTANTIATE(model::OssiaNote);
QM_RECORD_INSTANTIATE(model::OssiaStaff);
QM_RECORD_INSTANTIATE(model::SlashRegion);
