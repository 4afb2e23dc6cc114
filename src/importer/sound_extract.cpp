#include "importer/sound_extract.h"

#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/ascii.h"
#include "engine/byte_reader.h"
#include "engine/files.h"
#include "engine/log_sink.h"
#include "formats/drs.h"
#include "importer/record_value.h"

namespace quill {

namespace fs = std::filesystem;

namespace {

using RV = RecordValue;

bool tag_is(std::span<const uint8_t> tag, const char* want) {
    return tag.size() == 4 && std::memcmp(tag.data(), want, 4) == 0;
}

std::string_view as_text(const std::vector<uint8_t>& b) {
    return {reinterpret_cast<const char*>(b.data()), b.size()};
}

// An archive of the game folder; a missing one is left out quietly, a
// damaged one with a warning.
std::optional<Drs> open_archive(const fs::path& root, const char* rel) {
    std::error_code ec;
    if (!fs::exists(root / rel, ec)) return std::nullopt;
    std::string why;
    std::optional<Drs> drs = Drs::open(root / rel, &why);
    if (!drs) log_warning(std::string("sound archive ") + rel + " left out: " + why);
    return drs;
}

// The resource when it is a sound we can hand on, else empty.
std::vector<uint8_t> sound_of(const Drs& drs, int64_t id) {
    const std::optional<uint32_t> size = drs.size_of("wav", id);
    if (!size || *size > SoundExtract::MAX_SOUND_BYTES) return {};
    std::vector<uint8_t> bytes = drs.get_file("wav", id);
    if (!SoundExtract::is_wav(bytes)) return {};
    return bytes;
}

}  // namespace

std::map<std::string, int64_t> SoundExtract::sound_ids(const JsonValue& record) {
    std::map<std::string, int64_t> out;
    for (const JsonValue& sound : RV::list(record, "sounds")) {
        for (const JsonValue& item : RV::list(sound, "sound_items")) {
            std::string key = RV::text(RV::member(item, "filename"));
            const std::size_t dot = key.rfind('.');
            if (dot != std::string::npos) key.resize(dot);
            key = Ascii::upper(key);
            if (key.empty()) continue;
            out.try_emplace(std::move(key), RV::integer(item, "resource_id", -1));
        }
    }
    return out;
}

bool SoundExtract::is_wav(std::span<const uint8_t> bytes) {
    ByteReader r(bytes);
    if (!tag_is(r.bytes(4), "RIFF")) return false;
    r.u32();
    if (!tag_is(r.bytes(4), "WAVE")) return false;
    bool format = false;
    while (r.remaining() >= 8) {
        const std::span<const uint8_t> id = r.bytes(4);
        const uint32_t size = r.u32();
        // The data may run to the end of the resource; the player's decoder stops there.
        if (tag_is(id, "data")) return format;
        if (tag_is(id, "fmt ")) {
            if (size < 16 || !r.can_read(size)) return false;
            format = true;
        }
        if (!r.skip(std::size_t{size} + (size & 1))) return false;
    }
    return false;
}

ImportStages::Count SoundExtract::run(const fs::path& root, const fs::path& store, const JsonValue& record,
                                      const Progress& progress) {
    auto report = [&](const std::string& text) {
        if (progress) progress(text);
    };
    ImportStages::Count result;
    auto write = [&](const std::string& rel, const std::vector<uint8_t>& bytes) {
        if (Files::write_file(store / rel, as_text(bytes))) return true;
        result.error = "The data store could not be written (" + rel + ")";
        return false;
    };

    const std::map<std::string, int64_t> ids = sound_ids(record);
    std::vector<Drs> archives;  // searched in this order
    for (const char* rel : {SOUNDS_X1_DRS, SOUNDS_DRS})
        if (std::optional<Drs> drs = open_archive(root, rel)) archives.push_back(std::move(*drs));

    if (!Files::ensure_dir(store / "snd")) {
        result.error = "The data store could not be written (snd)";
        return result;
    }
    report("Sound effects");
    for (const char* name : SOUNDS) {
        const auto id = ids.find(name);
        std::vector<uint8_t> bytes;
        for (const Drs& drs : archives) {
            if (id == ids.end()) break;
            bytes = sound_of(drs, id->second);
            if (!bytes.empty()) break;
        }
        if (bytes.empty()) {
            log_warning(std::string("missing sound ") + name);
            continue;
        }
        if (!write("snd/" + Ascii::lower(name) + ".wav", bytes)) return result;
        ++result.count;
    }

    if (std::optional<Drs> interface = Drs::open(root / INTERFACE_DRS)) {
        for (const InterfaceSound& s : INTERFACE_SOUNDS) {
            const std::vector<uint8_t> bytes = sound_of(*interface, s.id);
            if (bytes.empty()) continue;
            if (!write(std::string("snd/") + s.name + ".wav", bytes)) return result;
            ++result.count;
        }
    }

    if (!Files::ensure_dir(store / "music")) {
        result.error = "The data store could not be written (music)";
        return result;
    }
    for (const Track& t : MUSIC) {
        std::error_code ec;
        if (!fs::is_regular_file(root / t.source, ec)) continue;
        report(std::string("Music ") + t.target);
        std::optional<std::vector<uint8_t>> head = Files::read_head(root / t.source, ClassicIds::MUSIC_BYTES);
        if (!head) {
            log_warning(std::string("music ") + t.source + " could not be read");
            continue;
        }
        if (!write(std::string("music/") + t.target, *head)) return result;
    }
    return result;
}

}  // namespace quill
