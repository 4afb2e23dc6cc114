// make_flags OUT_FOLDER: writes flags.png and flags.json, the atlas of the
// lobby's country flags, into OUT_FOLDER.
#include <filesystem>
#include <iostream>

#include "engine/files.h"
#include "make_flags/flag_art.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_flags OUT_FOLDER\n";
        return 2;
    }
    std::filesystem::path out = argv[1];
    // The cells are 48 by 36 pixels, 16 to a row.
    quill::Result<quill::FlagArt::Atlas> atlas = quill::FlagArt::atlas(48, 36, 16);
    if (!atlas) {
        std::cerr << "make_flags: " << atlas.error() << "\n";
        return 1;
    }
    // The steps run left to right and stop at the first failure: folder, picture, then index. A
    // picture that cannot be saved therefore leaves any earlier flags.json untouched.
    if (!quill::Files::ensure_dir(out) || !atlas->picture.save_png((out / "flags.png").string()) ||
        !quill::Files::write_atomic(out / "flags.json", atlas->index)) {
        std::cerr << "make_flags: cannot write into " << out << "\n";
        return 1;
    }
    return 0;
}
