// Filled in with the path queries.
#include <benchmark/benchmark.h>
