// The readers and writers of the records in graphics_json.h, instantiated once
// (records/instantiate.h) and declared extern everywhere else.

#include "model/graphics_json.h"

QM_RECORD_INSTANTIATE(model::GraphicObject);
QM_RECORD_INSTANTIATE(model::VisualOnlySource);
