// The disc reader on arbitrary image files: the bytes are laid out as an
// image whose sector 16 is the input (so the volume descriptor, the root
// folder's place and size and the records are all fuzzed) with the input
// repeated after it as the folder and the installer's files. No crash, no
// read outside the image, and any copy stays inside the destination given.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "engine/log_sink.h"
#include "formats/iso_source.h"

namespace {

namespace fs = std::filesystem;

fs::path scratch() {
    static const fs::path dir = fs::temp_directory_path() / ("quill-fuzz-iso-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    quill::LogSink::instance().set_echo(false);
    // The folder's path is made first, so it outlives the clean-up at exit.
    (void)scratch();
    std::atexit([] {
        std::error_code ec;
        fs::remove_all(scratch(), ec);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size > (1u << 20)) return 0;
    std::vector<uint8_t> image(16 * quill::IsoSource::SECTOR, 0);
    image.insert(image.end(), data, data + size);
    image.resize(std::max<std::size_t>(image.size(), 40 * quill::IsoSource::SECTOR), 0);
    for (int copy = 0; copy < 3; ++copy) image.insert(image.end(), data, data + size);
    const fs::path path = scratch() / "image.iso";
    {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        if (!f) return 0;
        std::fwrite(image.data(), 1, image.size(), f);
        std::fclose(f);
    }
    (void)quill::IsoSource::quick_check(path);
    quill::IsoSource iso;
    if (iso.open(path)) {
        const fs::path out = scratch() / "out";
        int copies = 0;
        for (const auto& [rel, index] : iso.files()) {
            if (++copies > 4) break;
            (void)iso.copy_to(rel, out / "file", 1 << 16);
        }
        fs::remove_all(out);
    }
    return 0;
}
