// The Document's writers, instantiated once (records/instantiate.h).

#include "model/document_json.h"

QM_RECORD_INSTANTIATE_WRITE(model::Document);
