// The 177-field record's readers of parsed and buffered values, compiled beside the rest.

#include "wide_records.h"

QM_RECORD_INSTANTIATE_TREE(bench::Wide177);
