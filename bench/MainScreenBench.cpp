// The main screen's costs on the message thread: building it (which decodes
// the eighteen embedded pictures), one layout pass, one full copy of the
// engine's settings into the controls, one tick of the refresh timer (pitch
// detection included) and one full paint at the opening size. Needs a
// display: run it through scripts/test-env.sh.

#include "BenchmarkMain.h"
#include "MainScreenTesting.h"
#include "TemporaryConfigFolders.h"
#include "platform/X11Display.h"

namespace tonegarth
{
namespace
{
/** From nothing to a complete screen, with the pictures decoded afresh each
    time (the image cache would otherwise keep them between runs). */
void construction (benchmark::State& state)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        juce::ImageCache::releaseUnusedImages();
        state.ResumeTiming();

        auto screen = test::makeScreen();
        benchmark::DoNotOptimize (screen.get());

        state.PauseTiming();
        screen.reset();
        state.ResumeTiming();
    }
}

void layout (benchmark::State& state)
{
    const auto screen = test::workedExampleScreen();

    for (auto _ : state)
        screen->resized();
}

void syncFromEngine (benchmark::State& state)
{
    const auto screen = test::workedExampleScreen();

    for (auto _ : state)
        screen->syncControlsFromEngine();
}

/** One tick with a note in the tuner's window and the tuner shown and on,
    so that every step has work: the detector, the display, the labels. */
void timerTick (benchmark::State& state)
{
    const auto screen = test::workedExampleScreen();

    if (! test::playA4 (*screen))
    {
        state.SkipWithError ("no simulated device");
        return;
    }

    for (auto _ : state)
        screen->timerCallback();
}

/** Everything drawn at 1320 x 900, children included, into an image as the
    window's software renderer does. */
void fullPaint (benchmark::State& state)
{
    const auto screen = test::workedExampleScreen();
    juce::Image image (juce::Image::ARGB, 1320, 900, true);

    for (auto _ : state)
    {
        juce::Graphics g (image);
        screen->paintEntireComponent (g, false);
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
