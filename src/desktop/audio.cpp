/*
 * Decodes each cue's sound once, mixes overlapping voices in SDL's audio callback, and opens,
 * pauses and closes the SDL device on demand. play() finds the cue's index, and startVoice() opens
 * the device if it is closed, claims a voice slot under the device lock and arms the quiet_ timer.
 * quietCheck() re-arms that timer while voices remain, then pauses the device, then closes it
 * kQuietCloseMs later. mix() runs on SDL's audio thread: it counts samples and latency, sums the
 * voices through MixVoices into mixBuffer_ and copies each mono sample to every output channel.
 * Any failure goes through fail(), which closes everything and sets Failed, after which play() and
 * startVoice() return at once.
 */
#include "desktop/audio.h"

#include <QFile>
#include <algorithm>
#include <chrono>
#include <cstring>

#include "desktop/sdl.h"

namespace brisko::desktop {

namespace {

// Steady clock, so cue times and sound end times never jump when the system time is changed.
std::int64_t NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// A cue's position in cue::kAll is its sound index into decoded_, resampled_ and soundSamples_; -1
// for a name not in the list.
int CueIndex(std::string_view name) {
    for (std::size_t i = 0; i < cue::kAll.size(); ++i)
        if (cue::kAll[i] == name) return static_cast<int>(i);
    return -1;
}

}  // namespace

// ---- Mixing and decoding ---------------------------------------------------------

int MixVoices(std::span<Voice> voices, std::int16_t* out, int frames) {
    // Chunks of 256 keep the sum on the stack; sums are 32-bit so many voices add up before the
    // clamp, e.g. two voices at 30000 give 60000, written out as 32767.
    constexpr int kChunk = 256;
    for (int start = 0; start < frames; start += kChunk) {
        const int n = std::min(kChunk, frames - start);
        std::int32_t sum[kChunk] = {};
        for (Voice& v : voices) {
            if (!v.samples) continue;
            // A voice with fewer than n samples left adds only those; the rest of the chunk gets
            // nothing from it.
            const std::size_t m = std::min<std::size_t>(static_cast<std::size_t>(n), v.samples->size() - v.pos);
            const std::int16_t* s = v.samples->data() + v.pos;
            for (std::size_t i = 0; i < m; ++i) sum[i] += s[i];
            v.pos += m;
            // Voice{} has a null samples pointer, which marks the slot free.
            if (v.pos >= v.samples->size()) v = Voice{};
        }
        for (int i = 0; i < n; ++i) out[start + i] = static_cast<std::int16_t>(std::clamp(sum[i], -32768, 32767));
    }
    return static_cast<int>(std::count_if(voices.begin(), voices.end(), [](const Voice& v) { return v.samples; }));
}

bool DecodeWav(std::span<const char> bytes, std::vector<std::int16_t>& samples, int& rate, std::string& error) {
    // Little-endian, built from the highest byte down: bytes 44 AC 00 00 give 0xAC44, which is
    // 44100.
    auto u32 = [&bytes](std::size_t at) {
        std::uint32_t v = 0;
        for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
        return v;
    };
    auto u16 = [&bytes](std::size_t at) {
        return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                          static_cast<unsigned char>(bytes[at + 1]) << 8);
    };
    auto tag = [&bytes](std::size_t at, const char* t) { return std::memcmp(bytes.data() + at, t, 4) == 0; };
    // Twelve bytes hold the RIFF tag, its size (not checked) and the WAVE tag; chunks start at 12.
    if (bytes.size() < 12 || !tag(0, "RIFF") || !tag(8, "WAVE")) {
        error = "not a RIFF WAVE file";
        return false;
    }
    bool haveFormat = false;
    // Each chunk is an 8-byte header (tag, little-endian size) and then its body; fewer than 8
    // bytes left ends the walk.
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::size_t size = u32(at + 4);
        const std::size_t body = at + 8;
        // Compared as a subtraction so a huge size cannot wrap body + size round past the end.
        if (size > bytes.size() - body) {
            error = "a chunk runs past the end of the file";
            return false;
        }
        if (tag(at, "fmt ")) {
            // Format code 1 (PCM), one channel, and 16 bits per sample at offset 14.
            if (size < 16 || u16(body) != 1 || u16(body + 2) != 1 || u16(body + 14) != 16) {
                error = "not 16-bit mono PCM";
                return false;
            }
            rate = static_cast<int>(u32(body + 4));
            if (rate < 8000 || rate > 192000) {
                error = "an unlikely sample rate";
                return false;
            }
            haveFormat = true;
        } else if (tag(at, "data")) {
            if (!haveFormat) {
                error = "the samples come before their format";
                return false;
            }
            // An odd byte count drops the last byte (5 bytes give 2 samples); the first data chunk
            // ends the read.
            samples.resize(size / 2);
            for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::int16_t>(u16(body + 2 * i));
            return true;
        }
        // Chunks are padded to even length: a 5-byte body is followed by one pad byte.
        at = body + size + (size & 1);
    }
    error = "no samples";
    return false;
}

std::vector<std::int16_t> Resample(const std::vector<std::int16_t>& in, int from, int to) {
    if (from == to || in.empty()) return in;
    // Length scales by to/from: 22050 samples from 44100 to 22050 give 11025; at least one sample
    // is kept.
    const std::size_t n = static_cast<std::size_t>(static_cast<double>(in.size()) * to / from);
    std::vector<std::int16_t> out(std::max<std::size_t>(n, 1));
    for (std::size_t i = 0; i < out.size(); ++i) {
        // at is the position in the input, k its whole part and f its fraction; from 22050 to
        // 44100, i = 1 gives at = 0.5, the mean of in[0] and in[1]; past the last sample it fades
        // toward 0.
        const double at = static_cast<double>(i) * from / to;
        const std::size_t k = std::min(static_cast<std::size_t>(at), in.size() - 1);
        const double f = at - static_cast<double>(k);
        const double b = k + 1 < in.size() ? in[k + 1] : 0.0;
        out[i] = static_cast<std::int16_t>(std::lround(in[k] * (1.0 - f) + b * f));
    }
    return out;
}

// ---- The device --------------------------------------------------------------------

struct Audio::Device {
    // 0 is no device, the same value OpenAudioDevice gives on failure.
    SDL_AudioDeviceID id = 0;
    bool subsystem = false;  // SDL's audio is initialised for us
};

Audio::Audio(QObject* parent) : QObject(parent), device_(std::make_unique<Device>()) {
    // Single-shot: every wait is armed explicitly by startVoice or quietCheck.
    quiet_.setSingleShot(true);
    connect(&quiet_, &QTimer::timeout, this, &Audio::quietCheck);
}

Audio::~Audio() { close(); }

void Audio::play(std::string_view cue) {
    if (muted_ || state_ == State::Failed) return;
    const int sound = CueIndex(cue);
    if (sound < 0) return;
    // Before playerArrived the cue is dropped without opening the device.
    if (!playerHere_) return;
    startVoice(sound, NowNs());
}

void Audio::startVoice(int sound, std::int64_t cuedNs) {
    if (muted_ || state_ == State::Failed) return;
    // A failed open has already gone through fail().
    if (state_ == State::Closed && !open()) return;
    const Sdl& sdl = Sdl::Get();
    if (sdl.GetAudioDeviceStatus(device_->id) == SDL_AUDIO_STOPPED) {
        fail("the sound device stopped working");
        return;
    }
    const std::size_t i = static_cast<std::size_t>(sound);
    // resampled_ is empty when the device plays at the decoded rate; an empty sound (missing or
    // broken file) plays nothing.
    const auto& samples = resampled_.empty() ? decoded_[i] : resampled_[i];
    if (samples.empty()) return;
    sdl.LockAudioDevice(device_->id);
    // A free slot, or else the voice that has played longest.
    Voice* slot = &voices_[0];
    for (Voice& v : voices_) {
        if (!v.samples) {
            slot = &v;
            break;
        }
        if (v.pos > slot->pos) slot = &v;
    }
    *slot = Voice{&samples, 0, sound, cuedNs};
    sdl.UnlockAudioDevice(device_->id);
    if (!running_) {
        // Opened paused; the first voice unpauses it.
        sdl.PauseAudioDevice(device_->id, 0);
        running_ = true;
    }
    // The device pauses once the sound and the buffers behind it are out.
    const std::int64_t lengthNs = static_cast<std::int64_t>(samples.size()) * 1'000'000'000 / rate_;
    const std::int64_t tailNs = 2LL * bufferFrames_ * 1'000'000'000 / rate_ + 20'000'000;
    lastSoundEndsNs_ = std::max(lastSoundEndsNs_, NowNs() + lengthNs + tailNs);
    quiet_.start(static_cast<int>((lastSoundEndsNs_ - NowNs()) / 1'000'000) + 1);
}

void Audio::quietCheck() {
    if (state_ != State::Open) return;
    const Sdl& sdl = Sdl::Get();
    sdl.LockAudioDevice(device_->id);
    // Remaining samples are read under the lock because the callback advances pos.
    std::size_t longest = 0;
    for (const Voice& v : voices_)
        if (v.samples) longest = std::max(longest, v.samples->size() - v.pos);
    sdl.UnlockAudioDevice(device_->id);
    if (longest > 0) {
        // Still playing: wait out the longest remainder plus 10 ms, e.g. 2205 samples at 22050 Hz
        // give 110 ms.
        quiet_.start(static_cast<int>(static_cast<std::int64_t>(longest) * 1000 / rate_) + 10);
    } else if (running_) {
        sdl.PauseAudioDevice(device_->id, 1);
        running_ = false;
        quiet_.start(kQuietCloseMs);
    } else {
        close();
    }
}

bool Audio::open() {
    Sdl& sdl = Sdl::Get();
    if (!sdl.loaded || !sdl.audioOk) {
        fail(sdl.loaded ? "libSDL2-2.0.so.0 lacks the audio functions" : sdl.error);
        return false;
    }
    // The subsystem stays initialised across reopenings until close() quits it.
    if (!device_->subsystem) {
        if (sdl.InitSubSystem(SDL_INIT_AUDIO) != 0) {
            fail(sdl.GetError());
            return false;
        }
        device_->subsystem = true;
    }
    SDL_AudioSpec want{};
    want.freq = 22050;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 256;
    want.callback = &Audio::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // Only the frequency and the channel count may differ in have.
    const SDL_AudioDeviceID id = sdl.OpenAudioDevice(
        nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (id == 0) {
        fail(sdl.GetError());
        return false;
    }
    // Decoded once per run; every cue gets an entry, empty if it failed, so indices stay aligned.
    if (decoded_.empty()) {
        // Every sound, once: a missing or broken one stays silent.
        for (std::string_view name : cue::kAll) {
            std::vector<std::int16_t> samples;
            QFile file(QStringLiteral(":/assets/sounds/%1.wav").arg(QLatin1String(name.data(), name.size())));
            int rate = 0;
            std::string error = "missing";
            if (file.open(QIODevice::ReadOnly)) {
                const QByteArray bytes = file.readAll();
                if (DecodeWav(std::span(bytes.constData(), static_cast<std::size_t>(bytes.size())), samples, rate,
                              error))
                    error.clear();
            }
            if (!error.empty()) {
                qWarning("brisko: the sound %.*s: %s", static_cast<int>(name.size()), name.data(), error.c_str());
                samples.clear();
            } else if (decodedRate_ != 0 && rate != decodedRate_) {
                samples = Resample(samples, rate, decodedRate_);
            } else {
                decodedRate_ = rate;
            }
            decoded_.push_back(std::move(samples));
        }
        if (decodedRate_ == 0) decodedRate_ = want.freq;
    }
    // Played as they are at their own rate; at another, resampled once.
    if (have.freq == decodedRate_) {
        resampled_.clear();
    } else if (have.freq != rate_ || resampled_.empty()) {
        resampled_.clear();
        for (const auto& d : decoded_) resampled_.push_back(Resample(d, decodedRate_, have.freq));
    }
    device_->id = id;
    rate_ = have.freq;
    channels_ = std::max<int>(have.channels, 1);
    bufferFrames_ = have.samples;
    // mix() splits longer callbacks into pieces of this size.
    mixBuffer_.assign(std::max<std::size_t>(have.samples, 256), 0);
    state_ = State::Open;
    running_ = false;
    lastSoundEndsNs_ = 0;
    ++counters_.opens;
    return true;
}

void Audio::close() {
    // Stopped first so quietCheck cannot run on a closed device.
    quiet_.stop();
    if (state_ == State::Open) {
        Sdl::Get().CloseAudioDevice(device_->id);  // waits for the callback to finish
        device_->id = 0;
        // Safe without the lock: the callback has finished and the device is gone.
        for (Voice& v : voices_) v = Voice{};
        state_ = State::Closed;
        running_ = false;
    }
    // SDL's audio keeps threads of its own (the ALSA driver looks for new
    // devices ten times a second): closed means all of it.
    if (device_->subsystem) {
        Sdl::Get().QuitSubSystem(SDL_INIT_AUDIO);
        device_->subsystem = false;
    }
}

void Audio::fail(const std::string& why) {
    close();
    // After close(), which leaves Closed, so Failed sticks.
    state_ = State::Failed;
    qWarning("brisko: no sound (%s); the game goes on in silence", why.c_str());
}

void Audio::setMuted(bool muted) {
    muted_ = muted;
    // Unmuting opens nothing; the next cue does.
    if (muted) close();
}

std::uint64_t Audio::samplesMixed(std::string_view cue) const {
    const int i = CueIndex(cue);
    return i < 0 ? 0 : soundSamples_[static_cast<std::size_t>(i)].load();
}

void Audio::Callback(void* self, std::uint8_t* stream, int len) { static_cast<Audio*>(self)->mix(stream, len); }

// On the audio thread, with the device locked.
void Audio::mix(std::uint8_t* stream, int len) {
    auto* out = reinterpret_cast<std::int16_t*>(stream);
    // Bytes over 2 bytes a sample times channels: 1024 bytes in stereo are 256 frames.
    const int frames = len / (2 * channels_);
    const std::int64_t now = NowNs();
    for (int done = 0; done < frames;) {
        const int n = std::min<int>(frames - done, static_cast<int>(mixBuffer_.size()));
        for (const Voice& v : voices_) {
            if (!v.samples) continue;
            // Counted before MixVoices moves pos, so pos 0 means this voice's first samples.
            if (v.pos == 0) {
                counters_.lastLatencyNs = now - v.cuedNs;
                ++counters_.voicesStarted;
            }
            soundSamples_[static_cast<std::size_t>(v.sound)] +=
                std::min<std::size_t>(static_cast<std::size_t>(n), v.samples->size() - v.pos);
        }
        MixVoices(voices_, mixBuffer_.data(), n);
        if (tap_) tap_(mixBuffer_.data(), n);
        // The mono sample goes to every channel of each interleaved frame.
        for (int i = 0; i < n; ++i)
            for (int c = 0; c < channels_; ++c)
                out[(done + i) * channels_ + c] = mixBuffer_[static_cast<std::size_t>(i)];
        done += n;
    }
    counters_.framesMixed += static_cast<std::uint64_t>(frames);
}

}  // namespace brisko::desktop
