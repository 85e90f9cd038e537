// Cue to first sample: how long after the game gives a cue the audio callback
// mixes the first sample of its sound, on SDL's dummy device (which calls the
// real callback once per buffer, as a sound card does, with no card), and how
// long opening the sound takes when a cue finds it closed.
//
//   build/bench/brisko-audio-latency [CUES]
//
// A sound reaches the ear one device buffer after it is mixed, plus whatever
// the sound server and the card add; the buffer's length is printed beside.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <thread>
#include <vector>

#include "desktop/audio.h"

namespace {

double Ms(std::int64_t ns) { return static_cast<double>(ns) / 1e6; }

double Quantile(std::vector<double> v, double q) {
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(q * static_cast<double>(v.size() - 1))];
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER")) qputenv("SDL_AUDIODRIVER", "dummy");
    QCoreApplication app(argc, argv);
    const int cues = argc > 1 ? std::max(10, std::atoi(argv[1])) : 300;
    brisko::desktop::Audio audio;
    const auto& counters = audio.counters();

    // Opening: the first time decodes every sound as well.
    QElapsedTimer t;
    t.start();
    audio.play("jump");
    const double firstOpen = Ms(t.nsecsElapsed());
    if (audio.state() != brisko::desktop::Audio::State::Open) {
        std::fprintf(stderr, "no sound device\n");
        return 1;
    }
    std::vector<double> reopen;
    for (int i = 0; i < 20; ++i) {
        audio.close();
        t.restart();
        audio.play("jump");
        reopen.push_back(Ms(t.nsecsElapsed()));
    }

    // Cues at random moments of the device's cycle, one at a time.
    std::mt19937 random(1);
    std::vector<double> latency;
    for (int i = 0; i < cues; ++i) {
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 15000));
        const auto started = counters.voicesStarted.load();
        audio.play(i % 2 ? "throw" : "jump");
        while (counters.voicesStarted.load() == started) std::this_thread::sleep_for(std::chrono::microseconds(50));
        latency.push_back(Ms(counters.lastLatencyNs.load()));
    }
    const double buffer = 1000.0 * audio.bufferFrames() / audio.rate();
    std::printf("device: SDL dummy, %d Hz, buffer of %d frames = %.1f ms\n", audio.rate(), audio.bufferFrames(),
                buffer);
    std::printf("cue to first sample mixed (%d cues): median %.2f ms, 95%% %.2f ms, max %.2f ms\n", cues,
                Quantile(latency, 0.5), Quantile(latency, 0.95), Quantile(latency, 1.0));
    std::printf("cue to first sample out of the buffer: at most %.2f ms (max + one buffer)\n",
                Quantile(latency, 1.0) + buffer);
    std::printf("a cue that opens the sound: first time %.2f ms (decoding every sound), again median %.2f ms\n",
                firstOpen, Quantile(reopen, 0.5));
    return 0;
}
