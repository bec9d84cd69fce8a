#pragma once

#include "MessageLoop.h"

#include <jack/jack.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <string>
#include <vector>

namespace tonegarth
{
/** A JACK client of the test's own: it plays a sine on its output port and
    records its input port. Its process callback only touches memory that
    exists before the client starts. */
class JackProbe
{
public:
    JackProbe()
    {
        client = jack_client_open ("tonegarth-probe", JackNoStartServer, nullptr);

        if (client == nullptr)
            return;

        sinePort = jack_port_register (client, "sine", JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);
        recordPort = jack_port_register (client, "recorded", JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
        jack_set_process_callback (client, processCallback, this);
        jack_activate (client);
    }

    ~JackProbe()
    {
        if (client != nullptr)
        {
            jack_deactivate (client);
            jack_client_close (client);
        }
    }

    bool isOpen() const { return client != nullptr && sinePort != nullptr && recordPort != nullptr; }
    double getSampleRate() const { return (double) jack_get_sample_rate (client); }

    void play (double frequency, float amplitude)
    {
        increment.store (twoPi * frequency / getSampleRate());
        level.store (amplitude);
    }

    /** Names of the ports matching a regular expression with these flags. */
    std::vector<std::string> findPorts (const char* pattern, unsigned long flags) const
    {
        std::vector<std::string> names;

        if (const char** ports = jack_get_ports (client, pattern, JACK_DEFAULT_AUDIO_TYPE, flags))
        {
            for (auto** p = ports; *p != nullptr; ++p)
                names.emplace_back (*p);

            jack_free (ports);
        }

        return names;
    }

    bool sendSineTo (const std::string& port) { return jack_connect (client, jack_port_name (sinePort), port.c_str()) == 0; }
    bool recordFrom (const std::string& port) { return jack_connect (client, port.c_str(), jack_port_name (recordPort)) == 0; }

    /** Records the next `seconds` of the input port, running the message
        loop meanwhile; gives up after `timeoutMs`. */
    std::vector<float> record (double seconds, int timeoutMs = 10000)
    {
        const auto wanted = std::min (recording.size(), (size_t) (seconds * getSampleRate()));
        recorded.store (0);
        target.store (wanted);

        test::runMessageLoopUntil ([this, wanted] { return recorded.load() >= wanted; }, timeoutMs);

        target.store (0);
        return { recording.begin(), recording.begin() + (std::ptrdiff_t) recorded.load() };
    }

private:
    static constexpr double twoPi = 6.283185307179586;

    static int processCallback (jack_nframes_t numFrames, void* self)
    {
        static_cast<JackProbe*> (self)->process (numFrames);
        return 0;
    }

    // The port buffers are shared with the engine's JACK client, and the JACK
    // server orders the two clients' cycles through futexes in shared memory,
    // which ThreadSanitizer cannot see; it would take every hand-over for a
    // race.
    __attribute__ ((no_sanitize ("thread"))) void process (jack_nframes_t numFrames)
    {
        auto* out = static_cast<float*> (jack_port_get_buffer (sinePort, numFrames));
        const auto* in = static_cast<const float*> (jack_port_get_buffer (recordPort, numFrames));
        const double step = increment.load();
        const float amplitude = level.load();

        for (jack_nframes_t i = 0; i < numFrames; ++i)
        {
            out[i] = amplitude * (float) std::sin (phase);
            phase = std::fmod (phase + step, twoPi);
        }

        // record() may reset the count while this cycle runs; the count only
        // advances from the value read here, so such a reset is never undone.
        const size_t wanted = target.load();
        size_t start = recorded.load();

        if (start >= wanted)
            return;

        size_t count = start;

        for (jack_nframes_t i = 0; i < numFrames && count < wanted; ++i)
            recording[count++] = in[i];

        recorded.compare_exchange_strong (start, count);
    }

    jack_client_t* client = nullptr;
    jack_port_t* sinePort = nullptr;
    jack_port_t* recordPort = nullptr;
    std::atomic<double> increment { 0.0 };
    std::atomic<float> level { 0.0f };
    double phase = 0.0;
    std::vector<float> recording = std::vector<float> (96000);
    std::atomic<size_t> recorded { 0 }, target { 0 };
};
} // namespace tonegarth
