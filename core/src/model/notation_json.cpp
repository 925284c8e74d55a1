// The readers and writers of the records in notation_json.h, instantiated once
// (records/instantiate.h) and declared extern everywhere else.

#include "model/notation_json.h"

QM_RECORD_INSTANTIATE(zudadava::Grace);
QM_RECORD_INSTANTIATE(zudadava::UnpitchedDisplay);
QM_RECORD_INSTANTIATE(zudadava::EventZudadava);
