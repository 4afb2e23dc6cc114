/*
 * Ties a uniquely named scratch directory to the lifetime of an object.
 */
#pragma once
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>

namespace quill::test {

// A fresh folder under the system temp folder, removed with everything in it.
class TempDir {
public:
    TempDir() {
        static std::atomic<int> counter{0};
        std::random_device rd;
        const auto base = std::filesystem::temp_directory_path();
        for (;;) {
            _path = base / ("quill-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
                            std::to_string(rd()));
            // create_directory returns false when the directory already exists, so a name clash
            // goes round again with a new counter value and random number.
            if (std::filesystem::create_directory(_path)) break;
        }
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }
    // Two copies would share one path, and the first destroyed would remove the folder under the
    // other.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return _path; }
    std::filesystem::path operator/(const std::string& name) const { return _path / name; }

private:
    std::filesystem::path _path;
};

}  // namespace quill::test
