#pragma once
#include <filesystem>
#include <string>

namespace quill::test {

// The sample copy and the store one uninterrupted import made of it, shared
// by every test that only reads them. A build that carries a packed store
// already made both (build/sample_copy, build/assets/stc); otherwise the
// first test to ask makes them under build/test_sample, and a lock file
// keeps the test processes ctest runs side by side from making them twice.
class SampleCopy {
public:
    static const SampleCopy& shared();

    // False, with `error` saying why, when the copy could not be made or imported.
    bool ok() const { return _error.empty(); }
    const std::string& error() const { return _error; }
    const std::filesystem::path& game() const { return _game; }
    const std::filesystem::path& store() const { return _store; }

private:
    SampleCopy();
    std::filesystem::path _game;
    std::filesystem::path _store;
    std::string _error;
};

}  // namespace quill::test
