// The readers and writers of the records in promise_tags_json.h, instantiated once
// (records/instantiate.h) and declared extern everywhere else.

#include "model/promise_tags_json.h"

QM_RECORD_INSTANTIATE(promises::owner::Proposal);
QM_RECORD_INSTANTIATE(promises::scope::Measures);
QM_RECORD_INSTANTIATE(promises::scope::Events);
