#include "BenchmarkMain.h"
#include "RigSwitches.h"
#include "TemporaryConfigFolders.h"
#include "TestAudioEngine.h"

#include <juce_events/juce_events.h>

#include <cmath>
#include <vector>

namespace tonegarth
{
namespace
{
/** An engine started on a simulated 48 kHz device, as the audio device
    manager would start it, with every stage of the rig switched on. */
struct RunningEngine
{
    explicit RunningEngine (int blockSize)
        : device ("Simulated", "Card", "Card", {})
    {
        device.open (3, 3, 48000.0, blockSize);
        engine.audioDeviceAboutToStart (&device);

        auto& s = engine.settings;

        test::setEverySwitch (s, true);
    }

    TestAudioEngine engine;
    SimulatedAudioDevice device;
};

/** Four seconds of a played A string: a decaying tone with a few harmonics,
    plucked again whenever it has died away. */
std::vector<float> playedNote()
{
    std::vector<float> samples (48000 * 4);
    double phase = 0.0;
    float envelope = 0.8f;

    for (auto& x : samples)
    {
        x = envelope * (float) (0.6 * std::sin (phase) + 0.3 * std::sin (2.0 * phase) + 0.1 * std::sin (3.0 * phase));
        phase += 6.283185307179586 * 110.0 / 48000.0;
        envelope = envelope < 0.01f ? 0.8f : envelope * 0.99995f;
    }

    return samples;
}

/** Feeds blocks of the played note to the engine's callback. */
struct Player
{
    explicit Player (int size) : blockSize (size), left ((size_t) size), right ((size_t) size) {}

    void playBlock (AudioEngine& engine)
    {
        if (position + (size_t) blockSize > note.size())
            position = 0;

        const float* inputs[] { note.data() + position, note.data() + position };
        float* outputs[] { left.data(), right.data() };
        engine.audioDeviceIOCallbackWithContext (inputs, 2, outputs, 2, blockSize, {});
        position += (size_t) blockSize;
    }

    int blockSize;
    std::vector<float> note = playedNote(), left, right;
    size_t position = 0;
};

void audioCallback (benchmark::State& state)
{
    const int blockSize = (int) state.range (0);
    RunningEngine running (blockSize);
    Player player (blockSize);

    for (auto _ : state)
    {
        player.playBlock (running.engine);
        benchmark::DoNotOptimize (player.left.data());
    }

    // Samples per second: divided by 48000, how many times faster than real time.
    state.SetItemsProcessed (state.iterations() * blockSize);
}

void detectPitch (benchmark::State& state)
{
    RunningEngine running (64);
    Player player (64);

    // More than a full ring of the note, so the detector sees a real window.
    for (int block = 0; block < 200; ++block)
        player.playBlock (running.engine);

    if (running.engine.detectPitch().midiNote != 45)
        state.SkipWithError ("the detector did not find the A string");

    for (auto _ : state)
        benchmark::DoNotOptimize (running.engine.detectPitch());
}
} // namespace

BENCHMARK (audioCallback)->Arg (64)->Arg (128)->Arg (256)->Unit (benchmark::kMicrosecond);
BENCHMARK (detectPitch)->Unit (benchmark::kMicrosecond);
} // namespace tonegarth

// The engine needs JUCE's message manager for its device manager, and reads
// its settings file from a temporary folder rather than the real one.
int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juceSupport;
    const tonegarth::TemporaryConfigFolders configFolders;

    return tonegarth::bench::runBenchmarks (argc, argv);
}
