/*
 * Builds a whole game folder below one output path, taking the rules, string libraries, sprites,
 * sounds, scripts, blend masks and music in turn. A single SampleContent, made for the requested
 * scale, feeds the rules, the libraries, the sprite plan and the sound list, so identifiers agree
 * between them. Archives are filled in memory and go to disk once complete. The first step that
 * fails ends the run with its reason, and files written before it stay in place.
 */
#include "make_sample_copy/sample_copy_writer.h"

#include <zlib.h>

#include <algorithm>
#include <set>
#include <string_view>
#include <thread>

#include "engine/files.h"
#include "formats/blendomatic_writer.h"
#include "formats/classic_ids.h"
#include "formats/dat_writer.h"
#include "formats/drs_writer.h"
#include "formats/pal_writer.h"
#include "formats/pe_writer.h"
#include "make_sample_copy/melody.h"
#include "make_sample_copy/rule_scripts.h"
#include "make_sample_copy/sound_synth.h"
#include "make_sample_copy/sprite_art.h"
#include "make_sample_copy/sprite_encoder.h"
#include "make_sample_copy/sprite_plan.h"
#include "sample_art/blend_mask_art.h"
#include "sample_art/sample_record.h"

namespace quill {

namespace {

Status put(const std::filesystem::path& out, const char* relative, std::string_view bytes) {
    if (Files::write_atomic(out / relative, bytes)) return {};
    return fail(std::string("cannot write ") + (out / relative).string());
}

// The view borrows the vector's memory, so it must not outlive it. A temporary passed straight
// into put() is fine, because it lives until that call has returned.
std::string_view as_text(const std::vector<uint8_t>& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

std::vector<uint8_t> as_bytes(std::string_view text) { return {text.begin(), text.end()}; }

Status put_archive(const std::filesystem::path& out, const char* relative, const DrsWriter& drs) {
    if (drs.write(out / relative)) return {};
    return fail(std::string("cannot write ") + (out / relative).string());
}

// How much music each scale carries: the full copy's first track runs past
// the import's 6,000,000-byte cut, the second stays under it.
struct Music {
    // One length per track, in the order of TRACKS in write().
    double seconds[2];
    int kbps;
};

// At 128 kbps a second takes 16,000 bytes, so 400 s gives about 6,400,000 bytes and 250 s about
// 4,000,000. The smaller setting, 20 s at 64 kbps, gives about 160,000.
Music music_of(SampleContent::Scale scale) {
    return scale == SampleContent::Scale::Full ? Music{{400.0, 250.0}, 128} : Music{{20.0, 16.0}, 64};
}

// Sounds the expansion brought or changed live in its own archive; "ready"
// is in both, the expansion's take being the one an import must choose.
bool expansion_sound(std::string_view file) {
    // These are prefixes, so take numbers and extensions don't matter. The dot in "ready." is
    // needed: it matches "ready.wav" but keeps "readym.wav" in the base archive.
    for (std::string_view stem : {"convert", "puprelic", "mdone", "ready."})
        if (file.rfind(stem, 0) == 0) return true;
    return false;
}

}  // namespace

// An empty result means failure. It can't be mistaken for success, since even empty input deflates
// to a few bytes.
std::vector<uint8_t> SampleCopyWriter::deflate_raw(const std::vector<uint8_t>& data) {
    z_stream z{};
    // Negative window bits: raw DEFLATE blocks, no zlib header or checksum.
    if (deflateInit2(&z, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return {};
    // deflateBound gives the worst-case size for these settings, which lets the single Z_FINISH
    // call below complete without a loop that grows the buffer. It needs the initialised stream,
    // so it comes after deflateInit2.
    std::vector<uint8_t> out(deflateBound(&z, uLong(data.size())));
    z.next_in = const_cast<Bytef*>(data.data());
    z.avail_in = uInt(data.size());
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    const int rc = deflate(&z, Z_FINISH);
    // Cuts the worst-case buffer down to the bytes really produced.
    out.resize(z.total_out);
    deflateEnd(&z);
    // Checked only after deflateEnd, so the stream's memory is released on failure too.
    if (rc != Z_STREAM_END) return {};
    return out;
}

Result<SampleCopyWriter::Report> SampleCopyWriter::write(const std::filesystem::path& out, SampleContent::Scale scale) {
    const SampleContent content = SampleContent::make(scale);
    Report counts;

    DatWriter writer;
    // A missing layout is reported here on its own, apart from content that doesn't fit the
    // layout, which the write below reports.
    if (!writer.status()) {
        return fail("the rules layout data/dat_schema.json was not found: " + writer.status().error());
    }
    Result<std::vector<uint8_t>> rules = writer.write(SampleRecord::make(content));
    if (!rules) return fail("the rules do not fit the layout: " + rules.error());
    const std::vector<uint8_t> packed = deflate_raw(*rules);
    if (packed.empty()) {
        return fail("cannot compress the rules file");
    }
    if (Status s = put(out, RULES_FILE, as_text(packed)); !s) return s.failure();

    const std::pair<const char*, const std::map<int, std::string>*> LIBRARIES[] = {
        {"Bin/en/language.dll", &content.strings_base},
        {"Bin/en/language_x1.dll", &content.strings_x1},
        {"Bin/en/language_x1_p1.dll", &content.strings_p1}};
    for (const auto& [path, strings] : LIBRARIES)
        if (Status s = put(out, path, as_text(PeWriter::write(*strings))); !s) return s.failure();

    // Sprites: drawn and encoded on every core, filed by identifier.
    const std::vector<SpriteJob> jobs = SpritePlan::make(content);
    // hardware_concurrency may return 0 when the count is unknown; the clamp turns that into 1,
    // and 64 cores into 16.
    const int threads = int(std::clamp(std::thread::hardware_concurrency(), 1u, 16u));
    SpriteEncoder::Result sprites = SpriteEncoder::encode(jobs, threads);
    // Indices are sorted instead of the jobs, because sprites.sprites[i] belongs to jobs[i] and
    // moving either alone would break the pairing. The order is by target, then by identifier
    // within it.
    std::vector<std::size_t> order(jobs.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return std::make_pair(jobs[a].target, jobs[a].id) < std::make_pair(jobs[b].target, jobs[b].id);
    });
    DrsWriter graphics, interface, terrain;
    const std::string palette = PalWriter::text(SpriteArt::palette());
    interface.add("bina", ClassicIds::INTERFACE_PALETTE, as_bytes(palette));
    for (std::size_t i : order) {
        const SpriteJob& job = jobs[i];
        std::vector<uint8_t>& bytes = sprites.sprites[i];
        // The encoder reports a failed sprite as an empty vector, so this test has to come before
        // the bytes are moved into an archive.
        if (bytes.empty()) {
            return fail("sprite " + std::to_string(job.id) + " could not be encoded");
        }
        switch (job.target) {
            case SpriteJob::Target::Graphics: graphics.add("slp", job.id, std::move(bytes)); break;
            case SpriteJob::Target::Interface: interface.add("slp", job.id, std::move(bytes)); break;
            case SpriteJob::Target::Terrain: terrain.add("slp", job.id, std::move(bytes)); break;
            // The two tree sprites become loose files under fixed names; their job identifiers
            // play no part in the path.
            case SpriteJob::Target::OakFile:
                if (Status s = put(out, "Data/Slp/foak_nn.slp", as_text(bytes)); !s) return s.failure();
                break;
            case SpriteJob::Target::PineFile:
                if (Status s = put(out, "Data/Slp/fpin_nn.slp", as_text(bytes)); !s) return s.failure();
                break;
        }
        ++counts.sprites;
    }
    counts.commands = sprites.usage;
    // This sound isn't taken from content.sounds, so the loop over that list doesn't count it.
    interface.add("wav", ClassicIds::CONVERSION_HORN, SoundSynth::wav("convhorn.wav"));
    for (const auto& [path, archive] : {std::pair<const char*, const DrsWriter*>{"Data/graphics.drs", &graphics},
                                        {"Data/interfac.drs", &interface},
                                        {"Data/terrain.drs", &terrain}}) {
        if (Status s = put_archive(out, path, *archive); !s) return s.failure();
    }
    if (Status s = put(out, "Data/pal_2.pal", palette); !s) return s.failure();
    if (Status s = put(out, "Data/pal_4.pal", PalWriter::text(SpriteArt::pine_palette())); !s) return s.failure();

    // Sounds: each sample file of the rules' sound table under its resource.
    DrsWriter sounds, sounds_x1;
    // Several sounds may list the same resource. The first listing decides which file is
    // synthesised, and later ones are skipped, so a resource isn't added twice to an archive.
    std::set<int> done;
    for (const SampleContent::Sound& s : content.sounds)
        for (const auto& [file, resource] : s.items) {
            if (!done.insert(resource).second) continue;
            if (expansion_sound(file)) {
                sounds_x1.add("wav", uint32_t(resource), SoundSynth::wav(file));
                // Both archives get this resource with different audio: "ready.wav" is take 0 with
                // pitch factor 0.88, while "ready3.wav" has 1.06. The difference shows which
                // archive a reader picked.
                if (file.rfind("ready.", 0) == 0) sounds.add("wav", uint32_t(resource), SoundSynth::wav("ready3.wav"));
            } else {
                sounds.add("wav", uint32_t(resource), SoundSynth::wav(file));
            }
            // Counts resources, not archive entries: a "ready." sound stored in both archives adds
            // one.
            ++counts.sounds;
        }
    ++counts.sounds;  // the interface's horn
    if (Status s = put_archive(out, "Data/sounds.drs", sounds); !s) return s.failure();
    if (Status s = put_archive(out, "Data/sounds_x1.drs", sounds_x1); !s) return s.failure();

    DrsWriter scripts;
    for (const auto& [id, text] : RuleScripts::texts()) {
        scripts.add("bina", uint32_t(id), as_bytes(text));
        ++counts.scripts;
    }
    if (Status s = put_archive(out, "Data/gamedata_x1.drs", scripts); !s) return s.failure();
    BlendomaticWriter masks;
    // Modes are added in ascending number, each with its full row of tiles in tile order.
    for (int m = 0; m < BlendMaskArt::MODES; ++m) {
        std::vector<BlendomaticWriter::Values> tiles;
        for (int t = 0; t < BlendMaskArt::TILES; ++t) tiles.push_back(BlendMaskArt::values(m, t));
        if (!masks.add_mode(std::move(tiles))) {
            return fail("a blend mask does not fit its tile");
        }
    }
    // This writer creates its file itself instead of going through put(), so the error text is
    // built here in the same form.
    if (!masks.write(out / "Data/blendomatic_x1.dat")) {
        return fail("cannot write " + (out / "Data/blendomatic_x1.dat").string());
    }

    const Music music = music_of(scale);
    const char* const TRACKS[] = {"Sound/music/music1.mp3", "Sound/music/xmusic1.mp3"};
    // The index t picks the tune, its length and its path together, so TRACKS, Music::seconds and
    // this bound must change as one.
    for (int t = 0; t < 2; ++t) {
        const std::vector<uint8_t> mp3 = Melody::mp3(t, music.seconds[t], music.kbps);
        if (mp3.empty()) {
            return fail("the MP3 encoder failed");
        }
        if (Status s = put(out, TRACKS[t], as_text(mp3)); !s) return s.failure();
    }
    return counts;
}

}  // namespace quill
