// The readers and writers of the records in condensing_json.h, instantiated once
// (records/instantiate.h) and declared extern everywhere else.

#include "model/condensing_json.h"

QM_RECORD_INSTANTIATE(model::CondensingChange);
QM_RECORD_INSTANTIATE(model::DecondenseObject);
QM_RECORD_INSTANTIATE(model::UnresolvedAssignment);
QM_RECORD_INSTANTIATE(model::OmittedAssignment);
QM_RECORD_INSTANTIATE(model::PianoReduction);
