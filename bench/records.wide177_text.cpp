// The 177-field record's text readers, compiled beside the rest.

#include "wide_records.h"

QM_RECORD_INSTANTIATE_TEXT(bench::Wide177);
