// The store's writes: each part of this benchmark lives in its own
// store.<part>.cpp (store.export.cpp: exported files published over an
// existing one, against the plain write-flush-rename; store.commit.cpp: one
// edit committed into the working store, against the whole text as one row).

#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
