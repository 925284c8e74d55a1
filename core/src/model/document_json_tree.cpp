// The Document's readers of parsed and buffered values, instantiated once (records/instantiate.h).

#include "model/document_json.h"

QM_RECORD_INSTANTIATE_TREE(model::Document);
