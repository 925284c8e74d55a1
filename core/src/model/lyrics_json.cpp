// The readers and writers of the records in lyrics_json.h, instantiated once
// (records/instantiate.h) and declared extern everywhere else.

#include "model/lyrics_json.h"

QM_RECORD_INSTANTIATE(model::LyricSyllable);
QM_RECORD_INSTANTIATE(model::LyricLineStyle);
