#pragma once

#include <time.h>

namespace Quenmar::Savric::Bench {

// Reads the benchmark options off the command line; false (after saying
// why) when one is unknown, so the program can end before it builds its maps.
bool ReadBenchmarkArguments(int& argc, char** argv);

// Runs the benchmarks the command line named, then lets the library go.
void RunBenchmarks();

// The processor time a clock (CLOCK_THREAD_CPUTIME_ID, CLOCK_PROCESS_CPUTIME_ID)
// has counted, in milliseconds.
double CpuMs(clockid_t clock);

} // namespace Quenmar::Savric::Bench
