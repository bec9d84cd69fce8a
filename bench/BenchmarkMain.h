#pragma once

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace tonegarth::bench
{
/** Runs the benchmarks named on the command line (all by default), after the
    caller has set up whatever they need; the result is main()'s.
    `defaultOptions` go before the command line's own, which come later and
    win; the results go to `reporter` when one is given, else to the
    console. */
inline int runBenchmarks (int argc, char** argv, std::vector<std::string> defaultOptions = {},
                          benchmark::BenchmarkReporter* reporter = nullptr)
{
    std::vector<char*> args (argv, argv + argc);

    for (size_t i = 0; i < defaultOptions.size(); ++i)
        args.insert (args.begin() + 1 + (std::ptrdiff_t) i, defaultOptions[i].data());

    int numArgs = static_cast<int> (args.size());
    benchmark::Initialize (&numArgs, args.data());

    if (benchmark::ReportUnrecognizedArguments (numArgs, args.data()))
        return 1;

    benchmark::RunSpecifiedBenchmarks (reporter);
    benchmark::Shutdown();
    return 0;
}
} // namespace tonegarth::bench
