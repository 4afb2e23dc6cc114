#pragma once
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <utility>

#include "engine/result.h"

namespace quill {

// The files one stage owns in one folder of the data store. A stage
// collects what it wrote this run and prunes the rest, so an import of a
// second, different copy never leaves the first copy's files for the match
// to find.
class StoreFamily {
public:
    // Which names of the folder belong to the family.
    using Member = std::function<bool(const std::string& name)>;

    // The folder below the store, e.g. "snd" ("" the store itself); without
    // `member` every file of the folder belongs to the family.
    explicit StoreFamily(std::string folder, Member member = {})
        : _folder(std::move(folder)), _member(std::move(member)) {}

    const std::string& folder() const { return _folder; }
    // Marks a file name (within the folder) as written this run.
    void keep(std::string name) { _kept.insert(std::move(name)); }
    bool kept(const std::string& name) const { return _kept.count(name) != 0; }

    // Removes every regular file of the family not marked kept; a folder
    // that does not exist holds nothing to remove.
    Status prune(const std::filesystem::path& store) const;

private:
    std::string _folder;
    Member _member;
    std::set<std::string> _kept;
};

}  // namespace quill
