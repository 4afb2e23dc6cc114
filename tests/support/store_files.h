#pragma once
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "engine/json.h"

namespace quill::test {

// Every regular file below `root`, by its path relative to it, with its bytes.
std::map<std::string, std::string> store_files(const std::filesystem::path& root);

// Adds every "file" a catalogue names, wherever it sits.
void catalogue_files(const JsonValue& v, std::set<std::string>& out);

// Fails the running test for each file missing from, extra in or different
// in `got` against `want`, naming the file.
void expect_same_files(const std::filesystem::path& got, const std::filesystem::path& want);

}  // namespace quill::test
