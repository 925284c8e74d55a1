// Checks of a document about to be trusted, on the synthetic 200,000-event
// score: the benchmarks of each check live in validate.<check>.cpp.
#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
