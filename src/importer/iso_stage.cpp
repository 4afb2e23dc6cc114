/*
 * Copies the listed game files from a disc image into the staging folder and reports progress by
 * bytes. It settles the full copy list first, so a missing required file ends the stage before any
 * copy begins, then works through the list and skips files already there.
 */
#include "importer/iso_stage.h"

#include <algorithm>
#include <string>
#include <system_error>
#include <vector>

#include "formats/iso_source.h"
#include "importer/importer.h"

namespace quill {

namespace fs = std::filesystem;

namespace {

struct Copy {
    std::string rel;
    uint64_t limit = 0;  // 0: the whole file
    uint64_t bytes = 0;  // what the copy writes
};

bool is_music(std::string_view rel) { return rel.size() > 4 && rel.substr(rel.size() - 4) == ".mp3"; }

}  // namespace

Status IsoStage::run(const Context& ctx) {
    ctx.report("Opening the disc image");
    IsoSource iso;
    if (Status opened = iso.open(ctx.iso_path); !opened) return opened;

    std::vector<Copy> copies;
    std::string missing;
    for (const Importer::FileUse& f : Importer::REQUIRED) {
        if (!iso.has_file(f.path)) {
            missing += (missing.empty() ? "" : ", ") + std::string(f.path);
            continue;
        }
        copies.push_back({f.path, 0, iso.size_of(f.path)});
    }
    if (!missing.empty()) return fail("The disc image does not hold: " + missing);
    for (const Importer::FileUse& f : Importer::OPTIONAL) {
        if (!iso.has_file(f.path)) continue;
        const uint64_t limit = is_music(f.path) ? MUSIC_BYTES : 0;
        const uint64_t size = iso.size_of(f.path);
        // A music file of 8,000,000 bytes counts as 6,000,000 and one of 5,000,000 as its full
        // size. A limit of 0 means the whole file, so it must not reach min, which would make the
        // size 0.
        copies.push_back({f.path, limit, limit > 0 ? std::min(size, limit) : size});
    }

    uint64_t total = 0;
    for (const Copy& c : copies) total += c.bytes;
    // At least 1, so that a list of empty files does not divide by zero.
    const double whole = static_cast<double>(std::max<uint64_t>(total, 1));
    uint64_t before = 0;
    for (const Copy& c : copies) {
        const fs::path dest = ctx.root / c.rel;
        std::error_code ec;
        if (!fs::is_regular_file(dest, ec)) {
            ctx.report("Copying " + c.rel);
            const Status copied = iso.copy_to(c.rel, dest, c.limit, [&](uint64_t done) {
                return ctx.step(static_cast<double>(before + done) / whole);
            });
            if (!copied) return copied;
        }
        // Kept files count as well, so the fraction still ends at 1 on a resumed copy.
        before += c.bytes;
        if (!ctx.step(static_cast<double>(before) / whole)) return fail("The import was stopped");
    }
    return {};
}

}  // namespace quill
