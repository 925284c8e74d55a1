// The readers and writers of the records in reading_json.h, instantiated once
// (records/instantiate.h) and declared extern everywhere else.

#include "model/reading_json.h"

QM_RECORD_INSTANTIATE(model::ReadingPatch);
QM_RECORD_INSTANTIATE(model::ReadingCandidate);
QM_RECORD_INSTANTIATE(model::ReadingIssue);
QM_RECORD_INSTANTIATE(model::UnresolvedSourceRegion);
