/*
 * Plays named effects and music through a mixer and keeps a volume for each bus. start comes
 * first: it takes the mixer, adds the buses, applies the stored volumes and loads the music; until
 * then play does nothing. A sound with a place goes through at, which turns its offset from the
 * camera's centre into a gain, and on to play, which picks a file, gets its decoded sample from
 * the cache and hands it to a free voice.
 */
#include "core/sfx.h"

#include <algorithm>
#include <cmath>

#include "core/game_data.h"
#include "engine/audio_mixer.h"
#include "engine/audio_sample.h"
#include "engine/clock.h"
#include "engine/files.h"
#include "engine/mp3_frames.h"
#include "engine/rng.h"
#include "engine/settings_file.h"
#include "engine/wav_decoder.h"

namespace quill {

namespace {

// Both ends are included: ("sword", 1, 3) gives sword1 to sword3. The strings are held by pointer,
// because views into short strings would break if the vector moved them as it grew. Each call adds
// to the store for good, so use it only for tables built once.
std::vector<std::string_view> numbered(std::string_view stem, int from, int to) {
    // The names live as long as the table: kept in one static store.
    static std::vector<std::unique_ptr<std::string>> names;
    std::vector<std::string_view> out;
    for (int i = from; i <= to; ++i) {
        names.push_back(std::make_unique<std::string>(std::string(stem) + std::to_string(i)));
        out.emplace_back(*names.back());
    }
    return out;
}

std::optional<std::size_t> key_index(std::string_view key) {
    for (std::size_t i = 0; i < Sfx::KEYS.size(); ++i) {
        if (Sfx::KEYS[i] == key) return i;
    }
    return std::nullopt;
}

}  // namespace

// A row gives the name, the files to pick from, the bus, the gain in decibels and the least gap in
// seconds between two starts. The gap goes by name: soldier_ready and done share a file but do not
// hold each other back.
const std::vector<Sfx::Effect>& Sfx::effects() {
    static const std::vector<Effect> table = {
        {"sword", numbered("sword", 1, 7), "Combat", 0.0, 0.08},
        {"arrow", numbered("arrow", 1, 5), "Combat", 4.0, 0.05},
        {"hit", {"dagger1", "dagger2", "dagger3", "grunt1", "grunt2", "grunt3"}, "Combat", 0.0, 0.06},
        {"death_m", numbered("death", 1, 6), "Combat", 0.0, 0.15},
        {"death_f", {"fdie1", "fdie3", "fdie4"}, "Combat", 0.0, 0.15},
        {"wolf", {"wolff1", "wolff2", "wolff3"}, "Combat", -4.0, 1.5},
        {"wall_hit", {"hitwall"}, "Combat", 0.0, 0.06},
        {"collapse", {"exp1", "exp2"}, "Combat", -2.0, 0.3},
        {"chop", {"chops1", "chops2", "chops3"}, "Work", 3.0, 0.06},
        {"ore", {"ore1", "ore2", "ore3"}, "Work", 1.0, 0.06},
        {"gather", {"gather1", "gather2"}, "Work", 0.0, 0.06},
        {"farm", {"farm1", "farm2", "farm3"}, "Work", 0.0, 0.06},
        {"hammer", {"hammer1", "hammer2", "hammer3"}, "Work", 8.0, 0.1},
        {"tree_fall", {"fall1"}, "Work", 0.0, 0.06},
        {"unit_ready", {"ready"}, "Alerts", 0.0, 0.06},
        {"soldier_ready", {"readym"}, "Alerts", 0.0, 0.06},
        {"done", {"readym"}, "Alerts", 0.0, 0.06},
        {"raid", {"mdone"}, "Alerts", -3.0, 0.06},
        {"chant", {"convert1", "convert2"}, "Work", 0.0, 1.2},
        {"relic_up", {"puprelic"}, "Alerts", 0.0, 0.06},
        {"conv_horn", {"convhorn"}, "Alerts", 0.0, 0.06},
    };
    return table;
}

const Sfx::Effect* Sfx::effect(std::string_view name) {
    for (const Effect& e : effects()) {
        if (e.name == name) return &e;
    }
    return nullptr;
}

Sfx& Sfx::instance() {
    static Sfx sfx;
    return sfx;
}

std::filesystem::path Sfx::config_path() const { return Files::private_root() / CONFIG; }

int64_t Sfx::now_us() const { return (_clock ? *_clock : Clock::current()).now_us(); }

void Sfx::start(AudioMixer& mixer) {
    _mixer = &mixer;
    // Before the volumes, since apply skips a key whose bus it cannot find. Key 0 is the master
    // bus and is not added.
    for (std::size_t i = 1; i < KEYS.size(); ++i) mixer.add_bus(KEYS[i], AudioMixer::MASTER);
    SettingsFile file;
    if (file.load(config_path()) == SettingsFile::Status::Ok) {
        // Anything but a finite number (text, nan, inf) counts as absent.
        for (std::size_t i = 0; i < KEYS.size(); ++i)
            _volume[i] = file.get_real_clamped(SECTION, KEYS[i], _volume[i], 0.0, 1.0);
    }
    for (std::size_t i = 0; i < KEYS.size(); ++i) apply(i);
    // Last, so that the music starts at the stored volumes.
    reload_data();
}

void Sfx::apply(std::size_t key) {
    if (!_mixer) return;
    const int bus = key == 0 ? AudioMixer::MASTER : _mixer->bus(KEYS[key]);
    if (bus < 0) return;
    const double v = _volume[key];
    _mixer->set_bus_mute(bus, v <= SILENT_VOLUME);
    // The floor keeps log10 away from 0, where it gives minus infinity. A volume of 1.0 is 0 dB,
    // 0.5 about -6 dB.
    _mixer->set_bus_db(bus, 20.0 * std::log10(std::max(v, SILENT_VOLUME)));
}

double Sfx::get_volume(std::string_view key) const {
    const std::optional<std::size_t> i = key_index(key);
    return i ? _volume[*i] : 0.0;
}

void Sfx::set_volume(std::string_view key, double volume, bool store) {
    const std::optional<std::size_t> i = key_index(key);
    // std::clamp would let NaN through to the mixer and the settings file.
    if (!i || !std::isfinite(volume)) return;
    _volume[*i] = std::clamp(volume, 0.0, 1.0);
    apply(*i);
    if (store) save();
}

void Sfx::store_volumes() const { save(); }

void Sfx::save() const {
    // Written whole from memory: the file holds only the volumes.
    SettingsFile file;
    for (std::size_t i = 0; i < KEYS.size(); ++i) file.set(SECTION, KEYS[i], _volume[i]);
    file.save(config_path());
}

// Needs _mixer set, which play has checked. A failure is cached as null, so a missing or
// unreadable file is not tried again until reload_data clears the cache.
std::shared_ptr<const AudioSample> Sfx::sample(const std::string& file) {
    if (auto it = _cache.find(file); it != _cache.end()) return it->second;
    std::shared_ptr<const AudioSample> loaded;
    if (std::optional<SoundFile> found = GameData::audio(file); found && !found->streamed()) {
        if (auto bytes = Files::read_bytes(found->path, WavDecoder::MAX_BYTES)) {
            Result<AudioSample> decoded = WavDecoder::decode(*bytes, _mixer->rate());
            if (decoded) loaded = std::make_shared<const AudioSample>(std::move(*decoded));
        }
    }
    _cache.emplace(file, loaded);
    return loaded;
}

void Sfx::play(std::string_view name, double gain_db) {
    if (!_mixer) return;
    const Effect* e = effect(name);
    if (!e || e->files.empty()) return;
    const int64_t now = now_us();
    // A gap of 0.08 is 80000 microseconds: a second start 50000 after the first is dropped.
    if (auto it = _started_us.find(name);
        it != _started_us.end() && static_cast<double>(now - it->second) < e->gap * 1e6)
        return;
    const std::string_view pick =
        e->files[static_cast<std::size_t>(Rng::global().randi_range(0, static_cast<int64_t>(e->files.size()) - 1))];
    std::string file(WAV_PATH);
    // WAV_PATH must contain %s; without it find gives npos and replace throws.
    file.replace(file.find("%s"), 2, pick);
    std::shared_ptr<const AudioSample> s = sample(file);
    if (!s) return;
    // When all of these voices are busy the sound is dropped, not queued.
    for (int v = 0; v < PLAYERS; ++v) {
        if (_mixer->voice_playing(v)) continue;
        AudioPlay what{std::string(name), file, std::string(e->bus.empty() ? "Work" : e->bus), gain_db + e->gain_db,
                       Rng::global().randf_range(PITCH_MIN, PITCH_MAX)};
        if (!_mixer->play_on(v, std::move(s), what)) return;
        // Noted only once a voice has started, so a failed try does not hold back the next one.
        _started_us[std::string(name)] = now;
        return;
    }
}

std::optional<double> Sfx::attenuation_db(Vec2 pos) const {
    const Camera2D* c = cam.get();
    if (!c || !(c->zoom() > 0.0f)) return std::nullopt;
    const Vec2 view = c->viewport_size();
    const double hx = view.x * 0.5 / c->zoom(), hy = view.y * 0.5 / c->zoom();
    if (!(hx > 0.0) || !(hy > 0.0)) return std::nullopt;
    const Vec2 centre = c->position();
    // Offset in half views, the larger of the two axes: 0 at the centre, 1 at the edge. A view 800
    // wide at zoom 2 has hx = 200, so a sound 300 to the side has n = 1.5.
    const double n = std::max(std::fabs(pos.x - centre.x) / hx, std::fabs(pos.y - centre.y) / hy);
    // Written as a negation so that a NaN position is silent too.
    if (!(n <= SILENT_BEYOND)) return std::nullopt;
    const double att = n <= FULL_UNTIL ? 1.0 : (SILENT_BEYOND - n) / (SILENT_BEYOND - FULL_UNTIL);
    return 20.0 * std::log10(std::max(att, MIN_ATTENUATION));
}

void Sfx::at(std::string_view name, Vec2 pos, double gain_db) {
    // Adding decibels multiplies the loudness factors; play adds the effect's own gain on top.
    if (std::optional<double> db = attenuation_db(pos)) play(name, gain_db + *db);
}

int Sfx::track() const {
    const int playing = _mixer ? _mixer->music_track() : -1;
    return playing >= 0 ? playing : _track;
}

void Sfx::reload_data() {
    _cache.clear();
    _tracks.clear();
    for (std::string_view name : TRACKS) {
        std::optional<SoundFile> found = GameData::audio(name);
        if (!found || !found->streamed()) continue;
        auto bytes = Files::read_bytes(found->path, Mp3Frames::MAX_BYTES);
        // A track with no whole frame is as good as absent.
        if (!bytes || !Mp3Frames::scan(*bytes)) continue;
        _tracks.push_back({std::string(name), std::make_shared<const std::vector<uint8_t>>(std::move(*bytes))});
    }
    // Tested for empty first, since the range would otherwise run from 0 to -1. The index fits
    // _tracks as just rebuilt, and track() falls back on it when the mixer reports no music.
    _track = _tracks.empty() ? 0 : static_cast<int>(Rng::global().randi_range(0, track_count() - 1));
    if (_mixer && !_tracks.empty()) _mixer->play_music(_tracks, _track, {"music", "", "Music", 0.0, 1.0});
}

}  // namespace quill
