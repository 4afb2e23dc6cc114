/*
 * Prunes a store folder in two passes, first listing the family's unkept regular files and then
 * deleting them, so the folder does not change while it is being walked.
 */
#include "importer/store_family.h"

#include <system_error>
#include <vector>

namespace quill {

namespace fs = std::filesystem;

Status StoreFamily::prune(const fs::path& store) const {
    const fs::path dir = store / _folder;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return {};
    std::vector<fs::path> stale;
    fs::directory_iterator it(dir, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::error_code fec;
        const std::string name = it->path().filename().string();
        if (it->is_regular_file(fec) && (!_member || _member(name)) && !kept(name)) stale.push_back(it->path());
    }
    // A listing that broke off fails before anything is deleted.
    if (ec) return fail("The data store could not be read (" + (_folder.empty() ? "." : _folder) + ")");
    for (const fs::path& p : stale) {
        std::error_code rec;
        fs::remove(p, rec);
        // A file already gone is no error to remove(). On a failure the files deleted before it
        // stay deleted.
        if (rec) {
            const std::string rel = (fs::path(_folder) / p.filename()).generic_string();
            return fail("The data store could not be changed (" + rel + ")");
        }
    }
    return {};
}

}  // namespace quill
