/*
 * Copies a fixed range of numbered scripts from the game archive into the store and counts them.
 * Absent, oversized or incompletely read entries are skipped, while a failed write ends the run
 * with an error. Pruning comes last, when the list of names to keep is complete.
 */
#include "importer/ai_extract.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/files.h"
#include "engine/log_sink.h"
#include "formats/drs.h"
#include "importer/store_family.h"

namespace quill {

Result<int> AiExtract::run(const std::filesystem::path& root, const std::filesystem::path& store) {
    int written = 0;
    Result<Drs> drs = Drs::open(root / ARCHIVE);
    // An unreadable archive is a warning and a count of 0, leaving the caller to judge it. The
    // return comes before the store is touched.
    if (!drs) {
        log_warning(std::string(ARCHIVE) + " could not be read: " + drs.error());
        return 0;
    }
    if (!Files::ensure_dir(store / "ai")) return fail("The data store could not be written (ai)");
    StoreFamily scripts("ai");
    for (int id = FIRST; id <= LAST; ++id) {
        // The size is looked up first, so an oversized entry is rejected without being read into
        // memory.
        const std::optional<uint32_t> size = drs->size_of("bina", id);
        if (!size) continue;
        if (*size > MAX_SCRIPT_BYTES) {
            log_warning("rule script " + std::to_string(id) + " left out: " + std::to_string(*size) + " bytes");
            continue;
        }
        const std::vector<uint8_t> bytes = drs->get_file("bina", id);
        if (bytes.size() != *size) continue;  // the archive shrank since it was opened
        const std::string name = "x1_" + std::to_string(id) + ".txt";
        const std::string rel = "ai/" + name;
        // Registered for `prune` below; names of skipped ids are not.
        scripts.keep(name);
        if (!Files::write_file(store / rel,
                               std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()))) {
            return fail("The data store could not be written (" + rel + ")");
        }
        ++written;
    }
    // The opponents load every script present: none may be another copy's.
    if (Status pruned = scripts.prune(store); !pruned) return pruned.failure();
    return written;
}

}  // namespace quill
