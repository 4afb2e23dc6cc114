/*
 * Sums a fixed pool of sample voices and one music rotation into interleaved stereo floats, shaped
 * by a tree of buses. play_on() loads a voice; mix() turns the bus levels into gains, and
 * mix_block() then adds the voices, adds the music and bends loud peaks. Control calls and mix()
 * share _mutex, so decoding and the play hook are kept outside it. The feeding thread calls feed()
 * in a loop, and _feed_mutex guards nothing but its _quit flag.
 */
#include "engine/audio_mixer.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>

namespace quill {

namespace {

std::atomic<AudioMixer*> g_current{nullptr};

constexpr double FIXED_ONE = 4294967296.0;  // 2^32
constexpr uint64_t FRAC_MASK = 0xFFFFFFFFull;

// Amplitude decibels: 20 dB is a factor of 10, -20 dB a factor of 0.1.
float db_to_gain(double db) { return static_cast<float>(std::pow(10.0, db / 20.0)); }

// The curve leaves the knee with slope 1, so there is no kink, and its output stays within 1. An
// input of 1.0 gives 0.8 + 0.2 * tanh(1), about 0.95.
float soft_clip(float x) {
    constexpr float k = AudioMixer::CLIP_KNEE;
    const float a = std::fabs(x);
    if (a <= k) return x;
    const float y = k + (1.0f - k) * std::tanh((a - k) / (1.0f - k));
    return x < 0 ? -y : y;
}

}  // namespace

AudioMixer::AudioMixer(int rate, int voices, Feeding feeding)
    : _rate(rate > 0 ? rate : DEFAULT_RATE), _voices(static_cast<std::size_t>(std::max(voices, 0))) {
    // Master has to be the first bus, because MASTER is index 0; its parent of -1 ends every walk
    // up the tree.
    _buses.push_back({std::string(MASTER_NAME), -1, 0.0, false});
    _scratch.resize(BLOCK_FRAMES * 2);
    _mono.resize(BLOCK_FRAMES);
    // Started in the body, once all members exist, since feed_loop() uses some that are declared
    // after _feeder.
    if (feeding == Feeding::Thread) _feeder = std::thread([this] { feed_loop(); });
}

AudioMixer::~AudioMixer() {
    // Steps down only if still the current mixer, so one set later stays in place.
    if (current() == this) set_current(nullptr);
    {
        // Setting the flag under the mutex keeps the wake-up from falling between the feeder's
        // check of _quit and its sleep.
        std::lock_guard lock(_feed_mutex);
        _quit = true;
    }
    _feed_wake.notify_all();
    if (_feeder.joinable()) _feeder.join();
}

AudioMixer* AudioMixer::current() { return g_current.load(); }
void AudioMixer::set_current(AudioMixer* mixer) { g_current.store(mixer); }

int AudioMixer::add_bus(std::string_view name, int send_to) {
    std::lock_guard lock(_mutex);
    for (std::size_t i = 0; i < _buses.size(); ++i) {
        // A known name keeps its parent, and send_to is ignored.
        if (_buses[i].name == name) return static_cast<int>(i);
    }
    // A parent always comes before its children, so one pass computes gains.
    if (send_to < 0 || send_to >= static_cast<int>(_buses.size())) send_to = MASTER;
    _buses.push_back({std::string(name), send_to, 0.0, false});
    return static_cast<int>(_buses.size() - 1);
}

int AudioMixer::bus(std::string_view name) const {
    std::lock_guard lock(_mutex);
    for (std::size_t i = 0; i < _buses.size(); ++i) {
        if (_buses[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

int AudioMixer::bus_count() const {
    std::lock_guard lock(_mutex);
    return static_cast<int>(_buses.size());
}

std::string AudioMixer::bus_name(int bus) const {
    std::lock_guard lock(_mutex);
    return bus >= 0 && bus < static_cast<int>(_buses.size()) ? _buses[bus].name : std::string();
}

void AudioMixer::set_bus_db(int bus, double db) {
    std::lock_guard lock(_mutex);
    // An infinite level is ignored like a NaN, so silence is asked for with the mute.
    if (bus >= 0 && bus < static_cast<int>(_buses.size()) && std::isfinite(db)) _buses[bus].db = db;
}

double AudioMixer::bus_db(int bus) const {
    std::lock_guard lock(_mutex);
    return bus >= 0 && bus < static_cast<int>(_buses.size()) ? _buses[bus].db : 0.0;
}

void AudioMixer::set_bus_mute(int bus, bool mute) {
    std::lock_guard lock(_mutex);
    if (bus >= 0 && bus < static_cast<int>(_buses.size())) _buses[bus].muted = mute;
}

bool AudioMixer::bus_muted(int bus) const {
    std::lock_guard lock(_mutex);
    return bus >= 0 && bus < static_cast<int>(_buses.size()) && _buses[bus].muted;
}

// Multiplies the levels up to Master, so two buses at -20 dB each give 0.1 * 0.1 = 0.01. One mute
// on the way gives 0, and an unknown index gives 1.
double AudioMixer::bus_gain(int bus) const {
    std::lock_guard lock(_mutex);
    double g = 1.0;
    while (bus >= 0 && bus < static_cast<int>(_buses.size())) {
        if (_buses[bus].muted) return 0.0;
        g *= std::pow(10.0, _buses[bus].db / 20.0);
        bus = _buses[bus].parent;
    }
    return g;
}

int AudioMixer::play(std::shared_ptr<const AudioSample> sample, const AudioPlay& what) {
    for (int v = 0; v < voice_count(); ++v) {
        if (play_on(v, sample, what)) return v;
        // Separates a sample that no voice can play from a voice that is merely busy, and ends the
        // search at once.
        if (!sample || sample->empty()) return -1;
    }
    return -1;
}

bool AudioMixer::play_on(int voice, std::shared_ptr<const AudioSample> sample, const AudioPlay& what) {
    if (!sample || sample->empty() || voice < 0 || voice >= voice_count()) return false;
    // Carries the voice's previous sample out of the lock, so that freeing a last reference does
    // not hold up mix().
    std::shared_ptr<const AudioSample> old;
    {
        std::lock_guard lock(_mutex);
        Voice& v = _voices[static_cast<std::size_t>(voice)];
        // A voice told to stop stays busy until mix() has faded it out.
        if (v.active) return false;
        int bus = MASTER;
        for (std::size_t i = 0; i < _buses.size(); ++i) {
            if (_buses[i].name == what.bus) bus = static_cast<int>(i);
        }
        // The clamp also keeps the step above zero, which mix_voice() divides by.
        const double pitch = std::isfinite(what.pitch) ? std::clamp(what.pitch, MIN_PITCH, MAX_PITCH) : 1.0;
        // The cap of 60 dB is a gain of 1000, and a level that is not finite becomes practically
        // silent.
        const double db = std::isfinite(what.db) ? std::min(what.db, 60.0) : -200.0;
        old = std::move(v.sample);
        v.sample = std::move(sample);
        v.bus = bus;
        v.gain = db_to_gain(db);
        v.pos = 0;
        // Source frames per output frame in 32.32 fixed point: pitch 1 is exactly 2^32, pitch 2 is
        // 2^33. No sample rate enters here, so the sample has to be at the mixer's rate already.
        v.step = static_cast<uint64_t>(std::llround(pitch * FIXED_ONE));
        v.active = true;
        v.stopping = false;
        v.fresh = true;
    }
    record(what);
    return true;
}

bool AudioMixer::voice_playing(int voice) const {
    std::lock_guard lock(_mutex);
    return voice >= 0 && voice < voice_count() && _voices[static_cast<std::size_t>(voice)].active;
}

int AudioMixer::voices_playing() const {
    std::lock_guard lock(_mutex);
    return static_cast<int>(std::count_if(_voices.begin(), _voices.end(), [](const Voice& v) { return v.active; }));
}

void AudioMixer::stop_voice(int voice) {
    std::lock_guard lock(_mutex);
    if (voice >= 0 && voice < voice_count()) _voices[static_cast<std::size_t>(voice)].stopping = true;
}

void AudioMixer::play_music(std::vector<MusicPlayer::Track> tracks, int first, const AudioPlay& what) {
    std::shared_ptr<MusicPlayer> made;
    AudioPlay rec = what;
    if (!tracks.empty()) {
        first = std::clamp(first, 0, static_cast<int>(tracks.size()) - 1);
        // The name is read before the tracks are moved into the player below.
        if (rec.file.empty()) rec.file = tracks[static_cast<std::size_t>(first)].name;
        // Built before the lock is taken, so mix() does not wait for it.
        made = std::make_shared<MusicPlayer>(std::move(tracks), first, _rate);
    }
    std::shared_ptr<MusicPlayer> old;
    {
        std::lock_guard lock(_mutex);
        int bus = MASTER;
        for (std::size_t i = 0; i < _buses.size(); ++i) {
            if (_buses[i].name == what.bus) bus = static_cast<int>(i);
        }
        old = std::move(_music);
        _music = std::move(made);
        _music_bus = bus;
        _music_last = 0.0f;  // fade in over the first buffer
    }
    _feed_wake.notify_all();
    if (_music) record(rec);
}

void AudioMixer::stop_music() {
    std::shared_ptr<MusicPlayer> old;
    {
        std::lock_guard lock(_mutex);
        // The player is released after the inner block, outside the lock.
        old = std::move(_music);
    }
}

bool AudioMixer::music_playing() const {
    std::lock_guard lock(_mutex);
    return _music && !_music->over();
}

int AudioMixer::music_track() const {
    std::lock_guard lock(_mutex);
    return _music ? _music->track() : -1;
}

int AudioMixer::music_tracks_ended() const {
    std::lock_guard lock(_mutex);
    return _music ? _music->tracks_ended() : 0;
}

void AudioMixer::set_play_hook(PlayHook hook) {
    std::lock_guard lock(_mutex);
    _hook = std::move(hook);
}

void AudioMixer::record(const AudioPlay& what) {
    PlayHook hook;
    {
        std::lock_guard lock(_mutex);
        // The hook runs from a copy with the lock released, because a hook that calls back into
        // the mixer would otherwise deadlock on _mutex.
        hook = _hook;
    }
    if (hook) hook(what);
}

void AudioMixer::feed() {
    std::shared_ptr<MusicPlayer> music;
    {
        std::lock_guard lock(_mutex);
        // The shared copy keeps the player alive through fill(), even if play_music() or
        // stop_music() drops it meanwhile.
        music = _music;
    }
    if (music) music->fill();
}

void AudioMixer::feed_loop() {
    for (;;) {
        {
            std::unique_lock lock(_feed_mutex);
            // Sleeps 10 ms between fills, but a set _quit ends the wait early.
            _feed_wake.wait_for(lock, std::chrono::milliseconds(10), [this] { return _quit; });
            if (_quit) return;
        }
        feed();
    }
}

// One forward pass is enough because a parent's index is below its child's. A muted bus gets 0,
// which its children inherit through the product.
void AudioMixer::compute_gains() {
    _gains.resize(_buses.size());
    for (std::size_t i = 0; i < _buses.size(); ++i) {
        const Bus& b = _buses[i];
        const float up = b.parent >= 0 ? _gains[static_cast<std::size_t>(b.parent)] : 1.0f;
        _gains[i] = b.muted ? 0.0f : up * db_to_gain(b.db);
    }
}

void AudioMixer::mix(float* out, std::size_t frames) {
    std::lock_guard lock(_mutex);
    compute_gains();
    while (frames > 0) {
        // _mono and _scratch hold BLOCK_FRAMES frames, so a longer request is cut up: 1200 frames
        // become 512, 512 and 176.
        const std::size_t n = std::min(frames, BLOCK_FRAMES);
        mix_block(out, n);
        out += n * 2;
        frames -= n;
    }
}

void AudioMixer::mix_block(float* out, std::size_t frames) {
    // Mono voices (most effects) sum into one channel and are spread once.
    float* mono = _mono.data();
    std::fill(mono, mono + frames, 0.0f);
    std::fill(out, out + frames * 2, 0.0f);
    for (Voice& v : _voices) {
        if (!v.active) continue;
        const float target = v.stopping ? 0.0f : v.gain * _gains[static_cast<std::size_t>(v.bus)];
        // A fresh voice starts at its full gain, which keeps the attack of a short effect; later
        // blocks glide on from where the last one ended.
        const float from = v.fresh ? target : v.last;
        v.fresh = false;
        mix_voice(v, v.sample->channels() == 1 ? mono : out, frames, from, target);
        v.last = target;
        // The block just mixed ramped down to 0, so the voice can be freed without a click.
        if (v.stopping) v.active = false;
    }
    for (std::size_t i = 0; i < frames; ++i) {
        out[2 * i] += mono[i];
        out[2 * i + 1] += mono[i];
    }
    if (_music) {
        const float target = _gains[static_cast<std::size_t>(_music_bus)];
        const std::size_t got = _music->read(_scratch.data(), frames);
        // The ramp spans the whole block even when read() returns fewer frames. The division holds
        // because mix() passes at least one frame.
        const float step = (target - _music_last) / static_cast<float>(frames);
        float g = _music_last;
        for (std::size_t i = 0; i < got; ++i, g += step) {
            out[2 * i] += _scratch[2 * i] * g;
            out[2 * i + 1] += _scratch[2 * i + 1] * g;
        }
        _music_last = target;
    }
    // Most buffers stay under the knee: one quick pass finds out.
    float loudest = 0.0f;
    for (std::size_t i = 0; i < frames * 2; ++i) loudest = std::max(loudest, std::fabs(out[i]));
    if (loudest > CLIP_KNEE) {
        for (std::size_t i = 0; i < frames * 2; ++i) out[i] = soft_clip(out[i]);
    }
}

// Adds one voice to out while its gain runs from g0 to g1, and frees the voice when the sample
// ends.
void AudioMixer::mix_voice(Voice& v, float* out, std::size_t frames, float g0, float g1) {
    const AudioSample& s = *v.sample;
    const uint64_t end = static_cast<uint64_t>(s.frames()) << 32;
    if (v.pos >= end) {
        v.active = false;
        return;
    }
    // Frames this buffer can take before the position passes the end.
    const uint64_t left = (end - v.pos + v.step - 1) / v.step;
    const std::size_t n = static_cast<std::size_t>(std::min<uint64_t>(left, frames));
    const float dg = (g1 - g0) / static_cast<float>(frames);
    const float* d = s.data();
    uint64_t pos = v.pos;
    float g = g0;
    constexpr float TO_FRAC = static_cast<float>(1.0 / FIXED_ONE);
    if (s.channels() == 1) {
        // At pitch 1 on a whole frame the fraction stays 0, so plain copying with gain gives the
        // same result as interpolation.
        if (v.step == (uint64_t{1} << 32) && (pos & FRAC_MASK) == 0) {
            const float* p = d + (pos >> 32);
            for (std::size_t i = 0; i < n; ++i, g += dg) out[i] += p[i] * g;
            pos += static_cast<uint64_t>(n) << 32;
        } else {
            for (std::size_t i = 0; i < n; ++i, g += dg, pos += v.step) {
                const std::size_t k = static_cast<std::size_t>(pos >> 32);
                const float f = static_cast<float>(pos & FRAC_MASK) * TO_FRAC;
                const float a = d[k];
                // Blends towards the next frame. On the last frame that is one past frames(), so
                // the sample's data has to reach one frame further.
                out[i] += (a + (d[k + 1] - a) * f) * g;
            }
        }
    } else {
        for (std::size_t i = 0; i < n; ++i, g += dg, pos += v.step) {
            // Doubled because the frames are interleaved; the same channel's next value is
            // therefore two places on.
            const std::size_t k = static_cast<std::size_t>(pos >> 32) * 2;
            const float f = static_cast<float>(pos & FRAC_MASK) * TO_FRAC;
            const float l = d[k], r = d[k + 1];
            out[2 * i] += (l + (d[k + 2] - l) * f) * g;
            out[2 * i + 1] += (r + (d[k + 3] - r) * f) * g;
        }
    }
    v.pos = pos;
    if (n < frames || v.pos >= end) v.active = false;
}

}  // namespace quill
