#pragma once

#include <benchmark/benchmark.h>

namespace tonegarth::bench
{
/** Runs the benchmarks named on the command line (all by default), after the
    caller has set up whatever they need; the result is main()'s. */
inline int runBenchmarks (int argc, char** argv)
{
    benchmark::Initialize (&argc, argv);

    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
} // namespace tonegarth::bench
