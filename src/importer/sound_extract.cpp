/*
 * Finds each named sound's resource through the rules record, checks it and writes it to the
 * store, then cuts the music files and removes leftovers. run() turns the record into a map of
 * names to resource numbers with sound_ids(), opens the archives, and fetches each sound through
 * sound_of(), which applies the size limit and is_wav(). Effects and tracks both pass through one
 * local writer that marks the name in a StoreFamily. Pruning comes last and relies on those marks,
 * so a run that fails earlier removes nothing.
 */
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
#include "importer/store_family.h"

namespace quill {

namespace fs = std::filesystem;

namespace {

using RV = RecordValue;

// The length is tested before memcmp, so a span shorter than four bytes compares as false instead
// of being read past its end.
bool tag_is(std::span<const uint8_t> tag, const char* want) {
    return tag.size() == 4 && std::memcmp(tag.data(), want, 4) == 0;
}

// A view, not a copy: the vector has to outlive the result.
std::string_view as_text(const std::vector<uint8_t>& b) { return {reinterpret_cast<const char*>(b.data()), b.size()}; }

// An archive of the game folder; a missing one is left out quietly. A
// damaged one fails the stage: its sounds would be lost without a word.
Result<std::optional<Drs>> open_archive(const fs::path& root, const char* rel) {
    // With an error code exists() does not throw, and a path that cannot be examined also counts
    // as missing.
    std::error_code ec;
    if (!fs::exists(root / rel, ec)) return std::optional<Drs>();
    Result<Drs> drs = Drs::open(root / rel);
    if (!drs) return fail(std::string("The sound archive (") + rel + ") could not be read: " + drs.error());
    return std::optional<Drs>(std::move(*drs));
}

// The resource when it is a sound we can hand on, else empty.
std::vector<uint8_t> sound_of(const Drs& drs, int64_t id) {
    // The size is asked for first, so an oversized resource is refused without fetching its bytes.
    // Exactly MAX_SOUND_BYTES still passes.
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
            // Only the last dot cuts: "sword1.wav" gives SWORD1 and "a.b.wav" gives A.B, while
            // ".wav" becomes empty and is dropped below.
            const std::size_t dot = key.rfind('.');
            if (dot != std::string::npos) key.resize(dot);
            key = Ascii::upper(key);
            if (key.empty()) continue;
            // The first item to give a name wins; a later one with the same name changes nothing,
            // even when the first had to fall back to -1.
            out.try_emplace(std::move(key), RV::integer(item, "resource_id", -1));
        }
    }
    return out;
}

bool SoundExtract::is_wav(std::span<const uint8_t> bytes) {
    ByteReader r(bytes);
    if (!tag_is(r.bytes(4), "RIFF")) return false;
    // The overall RIFF size is read only to step over it; the walk below is bounded by the bytes
    // really present.
    r.u32();
    if (!tag_is(r.bytes(4), "WAVE")) return false;
    bool format = false;
    while (r.remaining() >= 8) {
        const std::span<const uint8_t> id = r.bytes(4);
        const uint32_t size = r.u32();
        // The data may run to the end of the resource; the player's decoder stops there.
        if (tag_is(id, "data")) return format;
        if (tag_is(id, "fmt ")) {
            // The chunk must hold at least 16 bytes and lie whole within the resource. Its body is
            // not consumed here; the skip below steps over it.
            if (size < 16 || !r.can_read(size)) return false;
            format = true;
        }
        // RIFF chunks are padded to an even length, so a chunk of size 5 takes 6 bytes. Without
        // the odd byte the next tag would be read one byte early and the data chunk missed.
        if (!r.skip(std::size_t{size} + (size & 1))) return false;
    }
    return false;
}

Result<int> SoundExtract::run(const fs::path& root, const fs::path& store, const JsonValue& record,
                              const Progress& progress) {
    auto report = [&](const std::string& text) {
        if (progress) progress(text);
    };
    int written = 0;
    StoreFamily effects("snd"), tracks("music");
    auto write = [&](StoreFamily& family, const std::string& name, const std::vector<uint8_t>& bytes) -> Status {
        const std::string rel = family.folder() + "/" + name;
        // Ties each write to its family: a file written to these folders without this call would
        // be pruned at the end of the run.
        family.keep(name);
        if (Files::write_file(store / rel, as_text(bytes))) return {};
        return fail("The data store could not be written (" + rel + ")");
    };

    const std::map<std::string, int64_t> ids = sound_ids(record);
    std::vector<Drs> archives;  // searched in this order
    for (const char* rel : {SOUNDS_X1_DRS, SOUNDS_DRS}) {
        Result<std::optional<Drs>> drs = open_archive(root, rel);
        if (!drs) return drs.failure();
        // Two layers are told apart here: a failed Result is a damaged archive, an empty optional
        // an absent one.
        if (*drs) archives.push_back(std::move(**drs));
    }
    Result<std::optional<Drs>> interface = open_archive(root, INTERFACE_DRS);
    if (!interface) return interface.failure();

    if (!Files::ensure_dir(store / "snd")) return fail("The data store could not be written (snd)");
    report("Sound effects");
    for (const char* name : SOUNDS) {
        // The keys are in capitals, so the names in SOUNDS must be too; only the written file is
        // lowered, SWORD1 becoming sword1.wav.
        const auto id = ids.find(name);
        std::vector<uint8_t> bytes;
        // An archive without a usable resource under the number passes the search on, so an
        // unusable copy in the first does not hide a good one in the second. A name the rules do
        // not list leaves bytes empty and ends as missing.
        for (const Drs& drs : archives) {
            if (id == ids.end()) break;
            bytes = sound_of(drs, id->second);
            if (!bytes.empty()) break;
        }
        if (bytes.empty()) {
            log_warning(std::string("missing sound ") + name);
            continue;
        }
        if (Status s = write(effects, Ascii::lower(name) + ".wav", bytes); !s) return s.failure();
        ++written;
    }

    if (*interface) {
        for (const InterfaceSound& s : INTERFACE_SOUNDS) {
            const std::vector<uint8_t> bytes = sound_of(**interface, s.id);
            // Unlike the effects above, a missing interface sound is passed over without a
            // warning.
            if (bytes.empty()) continue;
            if (Status w = write(effects, std::string(s.name) + ".wav", bytes); !w) return w.failure();
            ++written;
        }
    }

    if (!Files::ensure_dir(store / "music")) return fail("The data store could not be written (music)");
    for (const Track& t : MUSIC) {
        std::error_code ec;
        if (!fs::is_regular_file(root / t.source, ec)) continue;
        report(std::string("Music ") + t.target);
        std::optional<std::vector<uint8_t>> head = Files::read_head(root / t.source, ClassicIds::MUSIC_BYTES);
        if (!head) {
            log_warning(std::string("music ") + t.source + " could not be read");
            continue;
        }
        // Tracks do not raise the count: a run that copied only music returns 0, which
        // SoundsStage::run() turns into a failure.
        if (Status s = write(tracks, t.target, *head); !s) return s.failure();
    }
    // What an earlier import of another copy left, this copy does not hold.
    for (const StoreFamily* family : {&effects, &tracks})
        if (Status pruned = family->prune(store); !pruned) return pruned.failure();
    return written;
}

}  // namespace quill
