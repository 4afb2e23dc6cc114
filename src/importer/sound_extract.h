#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <span>
#include <string>

#include "engine/json.h"
#include "engine/result.h"
#include "formats/classic_ids.h"

namespace quill {

// The "sounds" stage: the sound effects the match plays, copied unchanged
// out of the sound archives (the expansion's first) and the interface
// archive into snd/, and the two music tracks, cut to ClassicIds::MUSIC_BYTES, into
// music/.
//
// Only names of our own tables become file names; the rules' file names
// serve only to find a sound's resource, so nothing in the player's files
// can steer a write. A resource that is too large or not a WAV file counts
// as missing, so the match is never handed something that is not a sound.
class SoundExtract {
public:
    static constexpr std::array<const char*, 54> SOUNDS{
        "SWORD1",  "SWORD2",  "SWORD3", "SWORD4",  "SWORD5",  "SWORD6",  "SWORD7",   "ARROW1",   "ARROW2",
        "ARROW3",  "ARROW4",  "ARROW5", "DAGGER1", "DAGGER2", "DAGGER3", "GRUNT1",   "GRUNT2",   "GRUNT3",
        "DEATH1",  "DEATH2",  "DEATH3", "DEATH4",  "DEATH5",  "DEATH6",  "FDIE1",    "FDIE3",    "FDIE4",
        "WOLFF1",  "WOLFF2",  "WOLFF3", "HITWALL", "EXP1",    "EXP2",    "CHOPS1",   "CHOPS2",   "CHOPS3",
        "ORE1",    "ORE2",    "ORE3",   "GATHER1", "GATHER2", "FARM1",   "FARM2",    "FARM3",    "HAMMER1",
        "HAMMER2", "HAMMER3", "FALL1",  "READY",   "READYM",  "MDONE",   "CONVERT1", "CONVERT2", "PUPRELIC"};
    struct InterfaceSound {
        int id;
        const char* name;
    };
    static constexpr std::array<InterfaceSound, 1> INTERFACE_SOUNDS{{{ClassicIds::CONVERSION_HORN, "convhorn"}}};
    struct Track {
        const char* source;  // in the game folder
        const char* target;  // in the store's music folder
    };
    static constexpr std::array<Track, 2> MUSIC{
        {{"Sound/music/music1.mp3", "m1.mp3"}, {"Sound/music/xmusic1.mp3", "m2.mp3"}}};
    // The classic effects are well under a megabyte each.
    static constexpr uint32_t MAX_SOUND_BYTES = 16u << 20;

    static constexpr const char* SOUNDS_DRS = "Data/sounds.drs";
    static constexpr const char* SOUNDS_X1_DRS = "Data/sounds_x1.drs";
    static constexpr const char* INTERFACE_DRS = "Data/interfac.drs";

    using Progress = std::function<void(const std::string&)>;

    // Writes the effects and the music and removes the files of snd/ and
    // music/ it did not write; the count is of effects written. Fails when
    // an archive present is damaged or the store cannot be written.
    static Result<int> run(const std::filesystem::path& root, const std::filesystem::path& store,
                           const JsonValue& record, const Progress& progress);

    // Each sound name of the rules record (its file name less the
    // extension, in capitals) to the resource of its first item.
    static std::map<std::string, int64_t> sound_ids(const JsonValue& record);

    // A RIFF WAVE file with a format chunk before its data chunk.
    static bool is_wav(std::span<const uint8_t> bytes);
};

}  // namespace quill
