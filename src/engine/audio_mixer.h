#pragma once
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/audio_play.h"
#include "engine/audio_sample.h"
#include "engine/music_player.h"

namespace quill {

// Our mixer: named buses in a tree under "Master", each with a level in dB
// and a mute; a fixed pool of voices playing decoded samples with a gain
// (above 1 allowed) and a pitch factor (linear interpolation); one music
// rotation fed ahead by a thread of its own; a soft clip on the sum.
//
// The control calls are made on the main thread, mix() on the device's
// thread: both take one lock, held by mix() for one buffer, never while a
// file is read or a track decoded. Level changes glide over one buffer, so
// a slider or a mute does not click.
class AudioMixer {
public:
    static constexpr int DEFAULT_RATE = 44100;
    static constexpr int DEFAULT_VOICES = 16;
    static constexpr int MASTER = 0;
    static constexpr std::string_view MASTER_NAME = "Master";
    // The sum passes unchanged up to here and bends smoothly towards 1 above.
    static constexpr float CLIP_KNEE = 0.8f;
    static constexpr double MIN_PITCH = 0.05;
    static constexpr double MAX_PITCH = 16.0;
    static constexpr std::size_t BLOCK_FRAMES = 512;

    // Manual: nothing decodes music until feed() is called (tests, benchmarks).
    enum class Feeding { Thread, Manual };
    using PlayHook = std::function<void(const AudioPlay&)>;

    explicit AudioMixer(int rate = DEFAULT_RATE, int voices = DEFAULT_VOICES, Feeding feeding = Feeding::Thread);
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // The app's mixer, which the device plays; null when none was set.
    static AudioMixer* current();
    static void set_current(AudioMixer* mixer);

    int rate() const { return _rate; }

    // The bus of that name, made when new, sending to `send_to` (Master
    // for an unknown index). Returns its index.
    int add_bus(std::string_view name, int send_to = MASTER);
    // -1 when there is none.
    int bus(std::string_view name) const;
    int bus_count() const;
    std::string bus_name(int bus) const;
    void set_bus_db(int bus, double db);
    double bus_db(int bus) const;
    void set_bus_mute(int bus, bool mute);
    bool bus_muted(int bus) const;
    // The linear gain a voice on this bus gets from it and every bus above.
    double bus_gain(int bus) const;

    int voice_count() const { return static_cast<int>(_voices.size()); }
    // Starts the sample on the first free voice, on the bus named in `what`
    // (Master when unknown) at its dB and pitch; -1 and nothing recorded
    // when every voice is busy or the sample is empty.
    int play(std::shared_ptr<const AudioSample> sample, const AudioPlay& what);
    // The same on one voice, when it is free.
    bool play_on(int voice, std::shared_ptr<const AudioSample> sample, const AudioPlay& what);
    bool voice_playing(int voice) const;
    int voices_playing() const;
    // Fades the voice out over one buffer.
    void stop_voice(int voice);

    // Replaces the music with a rotation of `tracks` from `first`, on the
    // bus named in `what`. An empty list stops the music.
    void play_music(std::vector<MusicPlayer::Track> tracks, int first, const AudioPlay& what);
    void stop_music();
    // A rotation is running (not over).
    bool music_playing() const;
    // The track being decoded; -1 without music.
    int music_track() const;
    // Tracks of the current rotation heard to their end.
    int music_tracks_ended() const;

    // Called on the main thread for every play that starts.
    void set_play_hook(PlayHook hook);

    // Decodes music ahead now (the feeding thread does this by itself).
    void feed();
    // The device's thread: overwrites `frames` interleaved stereo frames.
    void mix(float* out, std::size_t frames);

private:
    struct Bus {
        std::string name;
        int parent = -1;
        double db = 0.0;
        bool muted = false;
    };
    struct Voice {
        std::shared_ptr<const AudioSample> sample;
        int bus = MASTER;
        float gain = 1.0f;
        float last = 0.0f;  // the gain the previous buffer ended at
        uint64_t pos = 0;   // in frames, 32.32 fixed point
        uint64_t step = 0;
        bool active = false;
        bool stopping = false;
        bool fresh = true;
    };

    void compute_gains();
    void mix_block(float* out, std::size_t frames);
    // Into `out`: one channel for a mono sample, interleaved stereo otherwise.
    static void mix_voice(Voice& v, float* out, std::size_t frames, float g0, float g1);
    void record(const AudioPlay& what);
    void feed_loop();

    const int _rate;
    mutable std::mutex _mutex;
    std::vector<Bus> _buses;
    std::vector<float> _gains;  // per bus, for the buffer being mixed
    std::vector<Voice> _voices;
    std::shared_ptr<MusicPlayer> _music;
    int _music_bus = MASTER;
    float _music_last = 0.0f;
    std::vector<float> _scratch;
    std::vector<float> _mono;
    PlayHook _hook;

    std::thread _feeder;
    std::mutex _feed_mutex;
    std::condition_variable _feed_wake;
    bool _quit = false;
};

}  // namespace quill
