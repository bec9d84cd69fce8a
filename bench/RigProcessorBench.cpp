#include "GuitarSignal.h"
#include "PedalType.h"
#include "RigProcessor.h"
#include "RigSwitches.h"
#include "TemporaryConfigFolders.h"
#include "TestAudioEngine.h"

#include <benchmark/benchmark.h>
#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_events/juce_events.h>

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
            processor.processSample (nextInput());
    }

    float nextInput() noexcept
    {
        const auto& in = guitar();
        position = position + 1 < in.size() ? position + 1 : 0;
        return in[position];
    }

    TestAudioEngine engine;
    RigProcessor processor;
    size_t position = 0;
};

void processSamples (benchmark::State& state)
{
    const juce::ScopedNoDenormals noDenormals; // as in the audio callback
    Fixture f (static_cast<int> (state.range (0)));

    for (auto _ : state)
        for (int n = 0; n < blockSize; ++n)
            benchmark::DoNotOptimize (f.processor.processSample (f.nextInput()));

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

void processBlock (benchmark::State& state)
{
    const juce::ScopedNoDenormals noDenormals;
    Fixture f (everyStage);

    for (auto _ : state)
    {
        f.processor.updateParameters (f.engine.settings);

        for (int n = 0; n < blockSize; ++n)
            benchmark::DoNotOptimize (f.processor.processSample (f.nextInput()));
    }
}

BENCHMARK (processSamples)->DenseRange (startUp, everyStageClean)->Repetitions (5)->ReportAggregatesOnly (true);
BENCHMARK (updateParameters)->Repetitions (5)->ReportAggregatesOnly (true);
BENCHMARK (processBlock)->Repetitions (5)->ReportAggregatesOnly (true);

/** Collects the median of each benchmark for the summary. */
class SummaryReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns (const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns (runs);

        for (const auto& run : runs)
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                medians[run.run_name.str()] = run.GetAdjustedRealTime();
    }

    std::map<std::string, double> medians; // ns per iteration
};

void printSummary (const std::map<std::string, double>& medians)
{
    const auto find = [&] (const std::string& prefix)
    {
        for (const auto& [name, ns] : medians)
            if (name.rfind (prefix, 0) == 0)
                return ns;

        return 0.0;
    };

    const double update = find ("updateParameters");

    std::printf ("\nRigProcessor at %.0f Hz, %d-sample blocks (%.0f ns per block), median of 5\n",
                 sampleRate, blockSize, blockNs);
    std::printf ("%-38s %12s %18s\n", "case", "ns/sample", "DSP load % (+update)");

    for (int rig = startUp; rig <= everyStageClean; ++rig)
    {
        const double perSample = find ("processSamples/" + std::to_string (rig)) / blockSize;
        std::printf ("%-38s %12.1f %18.3f\n", rigName (rig).c_str(), perSample,
                     100.0 * (update + perSample * blockSize) / blockNs);
    }

    const double block = find ("processBlock");
    std::printf ("%-38s %12.1f ns per block\n", "updateParameters", update);
    std::printf ("%-38s %12.1f ns per block = %.1f ns/sample, DSP load %.3f %% (goal < 1 %%)\n",
                 "every stage on: update + 64 samples", block, block / blockSize, 100.0 * block / blockNs);
}
} // namespace
} // namespace tonegarth

int main (int argc, char** argv)
{
    // The engine that holds the settings needs JUCE's message manager and
    // reads its settings file from a temporary folder, not the real one.
    const juce::ScopedJuceInitialiser_GUI juceSupport;
    const tonegarth::TemporaryConfigFolders configFolders;

    benchmark::Initialize (&argc, argv);

    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    tonegarth::SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks (&reporter);
    tonegarth::printSummary (reporter.medians);
    benchmark::Shutdown();
    return 0;
}
