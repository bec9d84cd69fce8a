// The main screen's costs on the message thread: building it (which decodes
// the eighteen embedded pictures), one layout pass, one full copy of the
// engine's settings into the controls, one tick of the refresh timer (pitch
// detection included) and one full paint at the opening size. Needs a
// display: run it through scripts/test-env.sh.

#include "BenchmarkMain.h"
#include "SimulatedDeviceType.h"
#include "TemporaryConfigFolders.h"
#include "mainscreen/MainScreen.h"
#include "platform/X11Display.h"

#include <cmath>
#include <vector>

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

/** One tick with a note in the tuner's window and the tuner shown and on,
    so that every step has work: the detector, the display, the labels. */
void timerTick (benchmark::State& state)
{
    PlayedScreen played;
    auto& screen = played.screen;
    auto* device = dynamic_cast<SimulatedAudioDevice*> (screen.engine.getDeviceManager().getCurrentAudioDevice());

    if (device == nullptr)
    {
        state.SkipWithError ("no simulated device");
        return;
    }

    std::vector<float> input (64), left (64), right (64);
    const float* inputs[] { input.data(), input.data() };
    float* outputs[] { left.data(), right.data() };

    for (int n = 0; n < 8192; ++n)
    {
        input[(size_t) (n % 64)] = 0.5f * (float) std::sin (6.283185307179586 * 440.0 * n / 48000.0);

        if (n % 64 == 63)
            device->process (inputs, 2, outputs, 2, 64);
    }

    for (auto _ : state)
        screen.timerCallback();
}

/** Everything drawn at 1320 x 900, children included, into an image as the
    window's software renderer does. */
void fullPaint (benchmark::State& state)
{
    PlayedScreen played;
    juce::Image image (juce::Image::ARGB, 1320, 900, true);

    for (auto _ : state)
    {
        juce::Graphics g (image);
        played.screen.paintEntireComponent (g, false);
    }
}

BENCHMARK (construction)->Unit (benchmark::kMillisecond);
BENCHMARK (layout)->Unit (benchmark::kMicrosecond);
BENCHMARK (syncFromEngine)->Unit (benchmark::kMicrosecond);
BENCHMARK (timerTick)->Unit (benchmark::kMicrosecond);
BENCHMARK (fullPaint)->Unit (benchmark::kMillisecond);
} // namespace
} // namespace tonegarth

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI gui;
    tonegarth::prepareX11Display();
    const tonegarth::TemporaryConfigFolders folders;

    return tonegarth::bench::runBenchmarks (argc, argv);
}
