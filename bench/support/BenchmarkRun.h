#pragma once

namespace Quenmar::Savric::Bench {

// Reads the benchmark options off the command line; false (after saying
// why) when one is unknown, so the program can end before it builds its maps.
bool ReadBenchmarkArguments(int& argc, char** argv);

// Runs the benchmarks the command line named, then lets the library go.
void RunBenchmarks();

} // namespace Quenmar::Savric::Bench
