// The 30-field record's readers and writers, compiled beside the rest.

#include "wide_records.h"

QM_RECORD_INSTANTIATE(bench::Wide30);
