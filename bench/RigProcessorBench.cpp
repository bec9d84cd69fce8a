#include "BenchmarkMain.h"
#include "GuitarSignal.h"
#include "PedalType.h"
#include "RigProcessor.h"
#include "RigSwitches.h"
#include "TemporaryConfigFolders.h"
#include "TestAudioEngine.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_events/juce_events.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace tonegarth
{
namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 64;
constexpr double blockNs = 1.0e9 * blockSize / sampleRate;

/** The rigs timed: the start-up state, the seven presets, and every stage
    on with the heaviest amplifier (Night Lead, three tanh in its shaper)
    and with the lightest (Studio Clean's velvetClean, one tanh). */
enum Rig
{
    startUp = -1,
    everyStage = 7,
    everyStageClean = 8
};

std::string rigName (int rig)
{
    if (rig == startUp)
        return "start-up (preset 0, board cleared)";

    if (rig == everyStage)
        return "every stage on (Night Lead)";

    if (rig == everyStageClean)
        return "every stage on (Studio Clean)";

    return "preset " + std::to_string (rig);
}

void setUp (AudioEngine& engine, int rig)
{
    auto& s = engine.settings;

    if (rig == startUp)
    {
        engine.applyPreset (0);

        for (int pedal = 0; pedal < numPedalTypes; ++pedal)
            s.pedalEnableFlag (pedal)->store (false);
    }
    else if (rig == everyStage || rig == everyStageClean)
    {
        engine.applyPreset (rig == everyStage ? 3 : 0);

        test::setEverySwitch (s, true);
    }
    else
    {
        engine.applyPreset (rig);
    }
}

const std::vector<float>& guitar()
{
    static const std::vector<float> samples = []
    {
        GuitarSignal source (sampleRate, 1);
        std::vector<float> out (static_cast<size_t> (sampleRate) * 4);

        for (auto& x : out)
            x = source.next();

        return out;
    }();

    return samples;
}

/** A processor running `rig` with a second of audio behind it, so that the
    delay lines and reverb are full as in real use. */
struct Fixture
{
    explicit Fixture (int rig)
    {
        setUp (engine, rig);
        processor.prepare (sampleRate);
        processor.updateParameters (engine.settings);

        for (int n = 0; n < static_cast<int> (sampleRate); ++n)
            processor.processSample (nextBlock (1)[0]);
    }

    /** The next `size` samples of the recording; its length is a multiple
        of every block size timed, so a block never runs off its end. */
    const float* nextBlock (int size) noexcept
    {
        const auto& in = guitar();
        const float* block = in.data() + position;
        position = position + static_cast<size_t> (size) < in.size() ? position + static_cast<size_t> (size) : 0;
        return block;
    }

    TestAudioEngine engine;
    RigProcessor processor;
    size_t position = 0;
};

enum Path
{
    perSample = 0,
    blockPath = 1
};

/** Runs one block of `size` samples through the chain by either path. The
    parameters are taken once, in the fixture, as the two paths share that
    work; output goes to memory either way. */
void runChain (Fixture& f, Path path, int size, std::vector<float>& out)
{
    const float* in = f.nextBlock (size);

    if (path == blockPath)
    {
        f.processor.processBlock (in, out.data(), size);
    }
    else
    {
        for (int n = 0; n < size; ++n)
            out[static_cast<size_t> (n)] = f.processor.processSample (in[n]);
    }

    benchmark::DoNotOptimize (out.data());
    benchmark::ClobberMemory();
}

/** Each rig through the block path, as the audio callback runs it. */
void processRig (benchmark::State& state)
{
    const juce::ScopedNoDenormals noDenormals; // as in the audio callback
    Fixture f (static_cast<int> (state.range (0)));
    std::vector<float> out (blockSize);

    for (auto _ : state)
        runChain (f, blockPath, blockSize, out);

    state.SetLabel (rigName (static_cast<int> (state.range (0))));
}

void updateParameters (benchmark::State& state)
{
    const juce::ScopedNoDenormals noDenormals;
    Fixture f (everyStage);

    for (auto _ : state)
    {
        f.processor.updateParameters (f.engine.settings);
        benchmark::ClobberMemory();
    }
}

/** What the callback spends on the chain per block with every stage on. */
void updateAndProcess (benchmark::State& state)
{
    const juce::ScopedNoDenormals noDenormals;
    Fixture f (everyStage);
    std::vector<float> out (blockSize);

    for (auto _ : state)
    {
        f.processor.updateParameters (f.engine.settings);
        runChain (f, blockPath, blockSize, out);
    }
}

/** The same chain by both paths: path, block size, rig. */
void comparePaths (benchmark::State& state)
{
    const juce::ScopedNoDenormals noDenormals;
    const auto path = static_cast<Path> (state.range (0));
    const auto size = static_cast<int> (state.range (1));
    Fixture f (static_cast<int> (state.range (2)));
    std::vector<float> out (static_cast<size_t> (size));

    for (auto _ : state)
        runChain (f, path, size, out);
}

constexpr int comparedSizes[] { 64, 256 };
constexpr int comparedRigs[] { everyStage, everyStageClean };
constexpr int comparisonRepetitions = 12;

BENCHMARK (processRig)->DenseRange (startUp, everyStageClean)->Repetitions (5);
BENCHMARK (updateParameters)->Repetitions (5);
BENCHMARK (updateAndProcess)->Repetitions (5);
BENCHMARK (comparePaths)
    ->ArgNames ({ "path", "size", "rig" })
    ->ArgsProduct ({ { perSample, blockPath }, { comparedSizes[0], comparedSizes[1] },
                     { comparedRigs[0], comparedRigs[1] } })
    ->Repetitions (comparisonRepetitions);

/** Shows the aggregates only, and keeps the CPU time of every repetition
    (ns per iteration) for the summary. CPU time, because other work on the
    machine would otherwise count against whichever repetition it met. */
class SummaryReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns (const std::vector<Run>& runs) override
    {
        std::vector<Run> aggregates;

        for (const auto& run : runs)
        {
            if (run.run_type == Run::RT_Aggregate)
                aggregates.push_back (run);
            else if (! run.error_occurred)
                times[run.run_name.str()].push_back (run.GetAdjustedCPUTime());
        }

        ConsoleReporter::ReportRuns (aggregates);
    }

    std::map<std::string, std::vector<double>> times;
};

double median (std::vector<double> values)
{
    if (values.empty())
        return 0.0;

    std::sort (values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 != 0 ? values[middle] : 0.5 * (values[middle - 1] + values[middle]);
}

void printSummary (const std::map<std::string, std::vector<double>>& times)
{
    // Run names carry suffixes such as "/repeats:5" after the arguments.
    const auto find = [&] (const std::string& prefix) -> std::vector<double>
    {
        for (const auto& [name, t] : times)
            if (name == prefix || name.rfind (prefix + "/", 0) == 0)
                return t;

        return {};
    };

    const double update = median (find ("updateParameters"));

    if (! find ("processRig").empty())
    {
        std::printf ("\nRigProcessor at %.0f Hz, %d-sample blocks (%.0f ns per block), block path, median CPU time\n",
                     sampleRate, blockSize, blockNs);
        std::printf ("%-38s %12s %18s\n", "case", "ns/sample", "DSP load % (+update)");

        for (int rig = startUp; rig <= everyStageClean; ++rig)
        {
            const double perSampleNs = median (find ("processRig/" + std::to_string (rig))) / blockSize;
            std::printf ("%-38s %12.1f %18.3f\n", rigName (rig).c_str(), perSampleNs,
                         100.0 * (update + perSampleNs * blockSize) / blockNs);
        }
    }

    if (! find ("updateAndProcess").empty())
    {
        const double block = median (find ("updateAndProcess"));
        std::printf ("%-38s %12.1f ns per block\n", "updateParameters", update);
        std::printf ("%-38s %12.1f ns per block = %.1f ns/sample, DSP load %.3f %% (goal < 1 %%)\n",
                     "every stage on: update + 64 samples", block, block / blockSize, 100.0 * block / blockNs);
    }

    if (find ("comparePaths").empty())
        return;

    std::printf ("\nBlock path / per-sample path, interleaved repetitions, CPU time in ns/sample:"
                 " median [fastest, slowest]\n");
    std::printf ("%-30s %5s %4s %24s %24s %8s %8s\n", "rig", "block", "reps", "per-sample path", "block path",
                 "ratio", "fastest");

    for (const int rig : comparedRigs)
    {
        for (const int size : comparedSizes)
        {
            const auto name = [&] (Path path)
            {
                return "comparePaths/path:" + std::to_string (path) + "/size:" + std::to_string (size)
                     + "/rig:" + std::to_string (rig);
            };

            auto slow = find (name (perSample)), fast = find (name (blockPath));

            if (slow.empty() || fast.empty())
                continue;

            std::sort (slow.begin(), slow.end());
            std::sort (fast.begin(), fast.end());

            const auto cell = [size] (const std::vector<double>& t)
            {
                char text[64];
                std::snprintf (text, sizeof (text), "%.1f [%.1f, %.1f]", median (t) / size,
                               t.front() / size, t.back() / size);
                return std::string (text);
            };

            std::printf ("%-30s %5d %4zu %24s %24s %8.3f %8.3f\n", rigName (rig).c_str(), size,
                         std::min (slow.size(), fast.size()), cell (slow).c_str(), cell (fast).c_str(),
                         median (fast) / median (slow), fast.front() / slow.front());
        }
    }

    std::printf ("(ratio: of the medians, goal at most 0.65; fastest: of the fastest repetitions)\n");
}
} // namespace
} // namespace tonegarth

int main (int argc, char** argv)
{
    // The engine that holds the settings needs JUCE's message manager and
    // reads its settings file from a temporary folder, not the real one.
    const juce::ScopedJuceInitialiser_GUI juceSupport;
    const tonegarth::TemporaryConfigFolders configFolders;

    // The repetitions of all benchmarks run in random order, so that a busy
    // spell of the machine falls on both paths alike instead of on one.
    // An explicit --benchmark_enable_random_interleaving on the command line
    // comes later and wins.
    tonegarth::SummaryReporter reporter;
    const auto result = tonegarth::bench::runBenchmarks (argc, argv, { "--benchmark_enable_random_interleaving=true" },
                                                         &reporter);

    if (result == 0)
        tonegarth::printSummary (reporter.times);

    return result;
}
