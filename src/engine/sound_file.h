#pragma once
#include <filesystem>

namespace quill {

// A sound in the data store, located and classified but not opened: the
// mixer decides when to read it (effects whole, music streamed), so loading
// a catalogue costs no file reads.
struct SoundFile {
    enum class Kind { Wav, Mp3 };

    std::filesystem::path path;
    Kind kind = Kind::Wav;

    bool streamed() const { return kind == Kind::Mp3; }
};

}  // namespace quill
