/*
 * Builds each placeholder as a byte string, field by field, with fixed-width text and
 * little-endian numbers.
 */
#include "make_sample_copy/placeholder_files.h"

#include <cstdint>

namespace quill {

namespace {

void put32(std::string& out, uint32_t v) {
    for (int k = 0; k < 4; ++k) out += char((v >> (8 * k)) & 0xff);
}

// Cuts longer text and pads shorter text with zero bytes, so the fields after it keep their
// offsets.
void put_text(std::string& out, const std::string& text, std::size_t size) {
    std::string field = text.substr(0, size);
    field.resize(size, '\0');
    out += field;
}

}  // namespace

std::string PlaceholderFiles::empty_archive() {
    std::string out;
    put_text(out, "Copyright (c) Quillmarsh sample copy.", 40);
    put_text(out, "1.00", 4);
    put_text(out, "tribe", 12);
    put32(out, 0);                       // tables
    // The size is 60 here (40 + 4 + 12 + 4), and this field's own 4 bytes make 64.
    put32(out, uint32_t(out.size() + 4));  // first file offset: right after the header
    return out;
}

std::string PlaceholderFiles::palette(int tint) {
    std::string out = "JASC-PAL\r\n0100\r\n256\r\n";
    for (int i = 0; i < 256; ++i) {
        const int g = i;
        const int r = (g + tint) % 256;
        // The channels wrap at 256: tint 10 turns grey 250 into red 4 and blue 239.
        const int b = (g + 255 - tint) % 256;
        out += std::to_string(r) + " " + std::to_string(g) + " " + std::to_string(b) + "\r\n";
    }
    return out;
}

std::string PlaceholderFiles::empty_sprite() {
    std::string out = "2.0N";
    put32(out, 0);  // frames
    put_text(out, "Quillmarsh sample copy", 24);
    return out;
}

std::string PlaceholderFiles::empty_blend_masks() {
    std::string out;
    put32(out, 0);   // modes
    put32(out, 31);  // tiles per mode
    return out;
}

}  // namespace quill
