// The readers and writers of the records in guitar_technique_json.h, instantiated once
// (records/instantiate.h) and declared extern everywhere else.

#include "model/guitar_technique_json.h"

QM_RECORD_INSTANTIATE(guitar::GuitarTechnique);
