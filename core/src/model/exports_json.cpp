// The readers and writers of the records in exports_json.h, instantiated once
// (records/instantiate.h) and declared extern everywhere else.

#include "model/exports_json.h"

QM_RECORD_INSTANTIATE(model::EmbeddedTextFont);
QM_RECORD_INSTANTIATE(model::ExportRecord);
QM_RECORD_INSTANTIATE(model::DeliveryRecord);
