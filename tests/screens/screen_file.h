#pragma once
#include <filesystem>
#include <string>

namespace quill::test {

// Where `make screens` puts a picture: build/screens/NAME, the folder made.
inline std::filesystem::path screen_file(const std::string& name) {
    const std::filesystem::path dir = std::filesystem::path(QUILL_BINARY_DIR) / "screens";
    std::filesystem::create_directories(dir);
    return dir / name;
}

}  // namespace quill::test
