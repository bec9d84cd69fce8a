// The main screen's costs on the message thread: building it (which decodes
// the eighteen embedded pictures), one layout pass and one full copy of the
// engine's settings into the controls. Needs a display: run it through
// scripts/test-env.sh.

#include "SimulatedDeviceType.h"
#include "TemporaryConfigFolders.h"
#include "mainscreen/MainScreen.h"
#include "platform/X11Display.h"

#include <benchmark/benchmark.h>

namespace tonegarth
{
namespace
{
AudioEngine::DeviceTypeFactory simulatedDevices()
{
    return [] (juce::OwnedArray<juce::AudioIODeviceType>& types)
    {
        types.add (new SimulatedDeviceType ({ "Simulated", { "Card" }, { "Card" }, {} }));
    };
}

/** From nothing to a complete screen, with the pictures decoded afresh each
    time (the image cache would otherwise keep them between runs). */
void construction (benchmark::State& state)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        juce::ImageCache::releaseUnusedImages();
        state.ResumeTiming();

        auto screen = std::make_unique<MainComponent::Impl> (simulatedDevices());
        benchmark::DoNotOptimize (screen.get());

        state.PauseTiming();
        screen.reset();
        state.ResumeTiming();
    }
}

/** A screen as a player has it: tuner shown, three pedals on the board. */
struct PlayedScreen
{
    PlayedScreen()
    {
        screen.setSize (1320, 900);
        screen.showTuner (true);
        screen.showPedalLibrary (true);

        for (const auto pedal : { comp, drive, delay })
            screen.addPedalToBoard (pedal);
    }

    MainComponent::Impl screen { simulatedDevices() };
};

void layout (benchmark::State& state)
{
    PlayedScreen played;

    for (auto _ : state)
        played.screen.resized();
}

void syncFromEngine (benchmark::State& state)
{
    PlayedScreen played;

    for (auto _ : state)
        played.screen.syncControlsFromEngine();
}

BENCHMARK (construction)->Unit (benchmark::kMillisecond);
BENCHMARK (layout)->Unit (benchmark::kMicrosecond);
BENCHMARK (syncFromEngine)->Unit (benchmark::kMicrosecond);
} // namespace
} // namespace tonegarth

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI gui;
    tonegarth::prepareX11Display();
    const tonegarth::TemporaryConfigFolders folders;

    benchmark::Initialize (&argc, argv);

    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
