// The Document's text readers, instantiated once (records/instantiate.h).

#include "model/document_json.h"

QM_RECORD_INSTANTIATE_TEXT(model::Document);
