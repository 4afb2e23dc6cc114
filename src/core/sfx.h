#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/camera_2d.h"
#include "engine/music_player.h"
#include "engine/ref.h"
#include "engine/vec2.h"

namespace quill {

class AudioMixer;
class AudioSample;
class Clock;

// The app's sound service: four buses under the mixer's master, the five
// volumes kept in sound.cfg, the named effects on a pool of players with
// their gaps and a slight random pitch, effects on the map weighed by their
// distance from the match camera, and the two music tracks in rotation.
// Gaps run on the wall clock (the injectable Clock, so a --fixed-dt run
// plays the same effects every time). Before start() every call is silent.
// Main thread only; the mixer does the rest on its own threads.
class Sfx {
public:
    static constexpr std::array<std::string_view, 5> KEYS = {"Master", "Music", "Combat", "Work", "Alerts"};
    static constexpr std::array<double, 5> DEFAULTS = {0.8, 0.35, 0.8, 0.7, 0.9};
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 5> LABELS = {{
        {"Master", "Master volume"},
        {"Music", "Music"},
        {"Combat", "Fighting"},
        {"Work", "Work and building"},
        {"Alerts", "Alerts and events"},
    }};
    static constexpr std::string_view CONFIG = "sound.cfg";
    static constexpr std::string_view SECTION = "volume";
    static constexpr int PLAYERS = 16;
    static constexpr double DEFAULT_GAP = 0.06;
    static constexpr double PITCH_MIN = 0.94;
    static constexpr double PITCH_MAX = 1.06;
    // At or below this a bus is muted; levels are taken from at least it.
    static constexpr double SILENT_VOLUME = 0.001;
    // Positional attenuation, in half view extents from the camera's centre.
    static constexpr double FULL_UNTIL = 0.8;
    static constexpr double SILENT_BEYOND = 1.4;
    static constexpr double MIN_ATTENUATION = 0.01;
    static constexpr std::string_view WAV_PATH = "snd/%s.wav";
    static constexpr std::array<std::string_view, 2> TRACKS = {"music/m1.mp3", "music/m2.mp3"};

    // One row of the effect table: sample files (one picked per play), bus,
    // gain in dB and the least wall-clock time between two starts.
    struct Effect {
        std::string_view name;
        std::vector<std::string_view> files;
        std::string_view bus;
        double gain_db = 0.0;
        double gap = DEFAULT_GAP;
    };
    static const std::vector<Effect>& effects();
    static const Effect* effect(std::string_view name);

    static Sfx& instance();

    Sfx() = default;
    Sfx(const Sfx&) = delete;
    Sfx& operator=(const Sfx&) = delete;

    // Makes the buses on `mixer` (which needs PLAYERS voices), reads the
    // settings file, applies the volumes and loads the music.
    void start(AudioMixer& mixer);
    bool started() const { return _mixer != nullptr; }

    void play(std::string_view name, double gain_db = 0.0);
    // `pos` in map pixels; silent without a live camera.
    void at(std::string_view name, Vec2 pos, double gain_db = 0.0);
    // The level change for a play at `pos`; empty when it plays nothing.
    std::optional<double> attenuation_db(Vec2 pos) const;

    double get_volume(std::string_view key) const;
    // Applies the level at once; `store` false keeps the file as it is
    // (a slider's drag stores once, when it ends, through store_volumes).
    void set_volume(std::string_view key, double volume, bool store = true);
    void store_volumes() const;

    // Forgets the samples and plays the store's music afresh.
    void reload_data();

    // The running match's camera.
    Ref<Camera2D> cam;

    // Null restores Clock::current(); the caller keeps the clock alive.
    void set_clock(const Clock* clock) { _clock = clock; }
    std::filesystem::path config_path() const;
    // The track in rotation now (as decoded, a moment ahead of the ear).
    int track() const;
    int track_count() const { return static_cast<int>(_tracks.size()); }

private:
    std::shared_ptr<const AudioSample> sample(const std::string& file);
    void apply(std::size_t key);
    void save() const;
    int64_t now_us() const;

    AudioMixer* _mixer = nullptr;
    const Clock* _clock = nullptr;
    std::array<double, 5> _volume = DEFAULTS;
    std::map<std::string, std::shared_ptr<const AudioSample>, std::less<>> _cache;
    std::map<std::string, int64_t, std::less<>> _started_us;
    std::vector<MusicPlayer::Track> _tracks;
    int _track = 0;
};

}  // namespace quill
