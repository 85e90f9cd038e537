// The game's sound: one short sound effect for each cue the game gives
// (game/cues.h), each built into the program as ":/assets/sounds/NAME.wav".
//
// Played through SDL2's audio with a small mixer of our own in the audio
// callback: every sound is decoded once, when the device opens; a cue adds a
// voice, voices that overlap are summed with saturation, and a buffer of 256
// frames keeps a cue's first sample within a few milliseconds of the cue.
//
// Nothing costs anything before it is needed: libSDL2 is loaded with dlopen and
// the device opened only once the player has done something (a key, a click,
// a menu command); until then cues pass in silence, so a game that has just
// started, or stands on its title card, is as light as it was without sound.
// It never opens while the sound is muted. Silence costs
// nothing either: the device is paused as soon as the last voice has ended,
// and SDL's audio shut down after a couple of quiet seconds (SDL2's audio
// thread still wakes for every buffer while paused, and its ALSA driver looks
// for new devices ten times a second); the next cue opens it again.
//
// No library, no device, or a device that fails: the game goes on in silence
// after one line on standard error, and never asks again.
#pragma once

#include <QObject>
#include <QTimer>
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/cues.h"

namespace brisko::desktop {

// One sound playing: its samples and how far it has got. `cuedNs` is the
// steady-clock time of its cue, for the latency figure.
struct Voice {
    const std::vector<std::int16_t>* samples = nullptr;  // none: the slot is free
    std::size_t pos = 0;
    int sound = -1;
    std::int64_t cuedNs = 0;
};

// Mixes the next `frames` samples of every voice into `out` (mono), summed
// with saturation; silence where none plays. A voice that reaches its end
// frees its slot. Returns how many voices still play.
int MixVoices(std::span<Voice> voices, std::int16_t* out, int frames);

// Reads a sound in the game's format (RIFF WAVE, PCM, mono, 16-bit) from the
// bytes of a file; nothing (and a reason) for anything else.
bool DecodeWav(std::span<const char> bytes, std::vector<std::int16_t>& samples, int& rate, std::string& error);

// Resamples mono samples from one rate to another (linear).
std::vector<std::int16_t> Resample(const std::vector<std::int16_t>& in, int from, int to);

class Audio : public QObject {
    Q_OBJECT

  public:
    enum class State {
        Closed,  // not opened yet, muted, or closed after a quiet while
        Open,    // the device is open (running or paused)
        Failed,  // no sound in this run
    };

    explicit Audio(QObject* parent = nullptr);
    ~Audio() override;
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    // Lets every cue pass in silence until playerArrived(); the window calls
    // it at start-up.
    void waitForPlayer() { playerHere_ = false; }
    // The player's first input: from now on cues play.
    void playerArrived() { playerHere_ = true; }

    // Plays the sound of a cue from the start. Unknown names play nothing.
    void play(std::string_view cue);

    // Muted, the device is closed and nothing is opened or played.
    void setMuted(bool muted);
    bool muted() const { return muted_; }

    // Stops every sound and closes the device; the window calls it as it
    // closes. A later cue opens it again.
    void close();

    State state() const { return state_; }
    // Whether the device is running (not paused).
    bool running() const { return running_; }
    // The device's rate and buffer length in frames, once open.
    int rate() const { return rate_; }
    int bufferFrames() const { return bufferFrames_; }

    // What the mixer has done so far, for the tests and the latency figure.
    // Counted on the audio thread.
    struct Counters {
        std::atomic<std::uint64_t> voicesStarted{0};  // voices whose first sample was mixed
        std::atomic<std::int64_t> lastLatencyNs{0};   // cue to the mixing of its first sample
        std::atomic<std::uint64_t> framesMixed{0};    // frames the callback has filled
        std::atomic<std::uint64_t> opens{0};          // times the device was opened
    };
    const Counters& counters() const { return counters_; }
    // Samples of one sound mixed so far (across all its voices).
    std::uint64_t samplesMixed(std::string_view cue) const;
    // Receives every mixed buffer (mono, before it goes out to the device's
    // channels), on the audio thread. Set it before the device opens.
    using Tap = std::function<void(const std::int16_t* samples, int frames)>;
    void setTap(Tap tap) { tap_ = std::move(tap); }

    // How long the device stays open with nothing to play.
    static constexpr int kQuietCloseMs = 2000;

  private:
    struct Device;
    static constexpr int kMaxVoices = 16;

    bool open();
    void fail(const std::string& why);
    void startVoice(int sound, std::int64_t cuedNs);
    void quietCheck();
    static void Callback(void* self, std::uint8_t* stream, int len);
    void mix(std::uint8_t* stream, int len);

    std::unique_ptr<Device> device_;
    // Each cue's sound, decoded at the first open (at the files' rate), and
    // resampled to the device's rate when that is another.
    std::vector<std::vector<std::int16_t>> decoded_, resampled_;
    int decodedRate_ = 0;
    Voice voices_[kMaxVoices];  // shared with the callback under the device lock
    std::vector<std::int16_t> mixBuffer_;
    std::array<std::atomic<std::uint64_t>, cue::kAll.size()> soundSamples_{};
    Counters counters_;
    Tap tap_;
    State state_ = State::Closed;
    bool running_ = false;
    bool muted_ = false;
    bool playerHere_ = true;  // cues play (see waitForPlayer)
    int rate_ = 0;
    int channels_ = 0;
    int bufferFrames_ = 0;
    QTimer quiet_;  // pauses the device once the last voice is over, closes it later
    std::int64_t lastSoundEndsNs_ = 0;
};

}  // namespace brisko::desktop
