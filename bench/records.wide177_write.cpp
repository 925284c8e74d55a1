// The 177-field record's writers, compiled beside the rest.

#include "wide_records.h"

QM_RECORD_INSTANTIATE_WRITE(bench::Wide177);
