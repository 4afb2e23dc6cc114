/*
 * Reads a folder tree into a map from relative path to bytes, and compares two such maps so that a
 * test can name each file that differs. A separate recursive walk over a JSON catalogue collects
 * file names into a set the caller owns.
 */
#include "support/store_files.h"

#include <gtest/gtest.h>

#include "engine/files.h"

namespace quill::test {

namespace fs = std::filesystem;

std::map<std::string, std::string> store_files(const fs::path& root) {
    std::map<std::string, std::string> out;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (!it->is_regular_file()) continue;
        out[fs::relative(it->path(), root).string()] =
            Files::read_file(it->path(), std::size_t{1} << 30).value_or("<unreadable>");
    }
    return out;
}

void catalogue_files(const JsonValue& v, std::set<std::string>& out) {
    if (v.is_object()) {
        for (const auto& [key, item] : v.items()) {
            // A "file" whose value is not a string is walked like any other key, so names nested
            // under it are still found.
            if (key == "file" && item.is_string()) out.insert(item.get<std::string>());
            else catalogue_files(item, out);
        }
    } else if (v.is_array()) {
        for (const JsonValue& item : v) catalogue_files(item, out);
    }
}

void expect_same_files(const fs::path& got, const fs::path& want) {
    const std::map<std::string, std::string> a = store_files(got), b = store_files(want);
    // Without this an empty or absent `want` would let the first loop pass having compared
    // nothing.
    EXPECT_FALSE(b.empty()) << want;
    for (const auto& [name, bytes] : b) {
        auto it = a.find(name);
        if (it == a.end()) ADD_FAILURE() << "missing " << name;
        else if (it->second != bytes) ADD_FAILURE() << "differs " << name;
    }
    for (const auto& [name, bytes] : a) {
        if (!b.count(name)) ADD_FAILURE() << "extra " << name;
    }
}

}  // namespace quill::test
