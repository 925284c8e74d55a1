// The readers and writers of the records in reports_json.h, instantiated once
// (records/instantiate.h) and declared extern everywhere else.

#include "model/reports_json.h"

QM_RECORD_INSTANTIATE(model::ScoreInfo);
QM_RECORD_INSTANTIATE(model::LayoutDiagnostic);
QM_RECORD_INSTANTIATE(model::BatchImportRecord);
QM_RECORD_INSTANTIATE(model::ProofreadingItem);
