// The readers and writers of the records in paste_records_json.h, instantiated once
// (records/instantiate.h) and declared extern everywhere else.

#include "model/paste_records_json.h"

QM_RECORD_INSTANTIATE(paste::Target);
QM_RECORD_INSTANTIATE(paste::FragmentRange);
QM_RECORD_INSTANTIATE(paste::FragmentRelation);
QM_RECORD_INSTANTIATE(paste::OmittedTie);
