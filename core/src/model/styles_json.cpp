// The readers and writers of the records in styles_json.h, instantiated once
// (records/instantiate.h) and declared extern everywhere else.

#include "model/styles_json.h"

QM_RECORD_INSTANTIATE(model::StyleScope);
QM_RECORD_INSTANTIATE(model::StyleValue);
QM_RECORD_INSTANTIATE(model::StyleToken);
QM_RECORD_INSTANTIATE(model::StyleRecord);
QM_RECORD_INSTANTIATE(model::HouseStyle);
