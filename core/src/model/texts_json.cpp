// The readers and writers of the records in texts_json.h, instantiated once
// (records/instantiate.h) and declared extern everywhere else.

#include "model/texts_json.h"

QM_RECORD_INSTANTIATE(model::TextObject);
QM_RECORD_INSTANTIATE(model::RehearsalMark);
QM_RECORD_INSTANTIATE(model::TextFrame);
QM_RECORD_INSTANTIATE(model::frame_token::Literal);
QM_RECORD_INSTANTIATE(model::frame_token::PageNumber);
QM_RECORD_INSTANTIATE(model::PageBanner);
