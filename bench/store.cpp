// The store's file writes: each part of this benchmark lives in its own
// store.<part>.cpp (store.export.cpp: exported files published over an
// existing one, against the plain write-flush-rename).

#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
