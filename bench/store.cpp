// Working-store benchmarks: the parts live in store.<part>.cpp.

#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
