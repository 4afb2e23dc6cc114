#include "importer/ai_extract.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/files.h"
#include "engine/log_sink.h"
#include "formats/drs.h"

namespace quill {

ImportStages::Count AiExtract::run(const std::filesystem::path& root, const std::filesystem::path& store) {
    ImportStages::Count result;
    std::string why;
    std::optional<Drs> drs = Drs::open(root / ARCHIVE, &why);
    if (!drs) {
        log_warning(std::string(ARCHIVE) + " could not be read: " + why);
        return result;
    }
    if (!Files::ensure_dir(store / "ai")) {
        result.error = "The data store could not be written (ai)";
        return result;
    }
    for (int id = FIRST; id <= LAST; ++id) {
        const std::optional<uint32_t> size = drs->size_of("bina", id);
        if (!size) continue;
        if (*size > MAX_SCRIPT_BYTES) {
            log_warning("rule script " + std::to_string(id) + " left out: " + std::to_string(*size) + " bytes");
            continue;
        }
        const std::vector<uint8_t> bytes = drs->get_file("bina", id);
        if (bytes.size() != *size) continue;  // the archive shrank since it was opened
        const std::string rel = "ai/x1_" + std::to_string(id) + ".txt";
        if (!Files::write_file(store / rel,
                               std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()))) {
            result.error = "The data store could not be written (" + rel + ")";
            return result;
        }
        ++result.count;
    }
    return result;
}

}  // namespace quill
