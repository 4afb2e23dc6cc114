#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "formats/slp.h"
#include "formats/slp_writer.h"
#include "support/log_capture.h"

namespace quill::test {

// Patches a little-endian 32-bit field into hand-made or damaged bytes.
inline void put32(std::vector<uint8_t>& b, std::size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// 256 distinct colours, so a decoded pixel tells which index drew it.
inline std::vector<uint8_t> test_palette() {
    std::vector<uint8_t> p;
    for (int i = 0; i < 256; ++i) {
        p.push_back(static_cast<uint8_t>(i));
        p.push_back(static_cast<uint8_t>(255 - i));
        p.push_back(static_cast<uint8_t>(i * 7));
    }
    return p;
}

constexpr uint16_t T = SlpWriter::TRANSPARENT;
constexpr uint16_t P(int i) { return static_cast<uint16_t>(Slp::PLAYER + i); }
constexpr uint16_t S = Slp::SHADOW;

// Frames whose rows hold every run shape the writer knows: margins, short
// and long gaps, lists short and long, runs of one index, player colours
// varied and flat, shadow, single and spanned outlines, empty rows, runs
// longer than one command can carry, and frames without pixels.
inline std::vector<SlpWriter::Frame> shape_frames() {
    std::vector<SlpWriter::Frame> frames;
    {
        SlpWriter::Frame f{90, 12, 45, 11, {}};
        f.codes.assign(90 * 12, T);
        auto at = [&](int x, int y) -> uint16_t& { return f.codes[y * 90 + x]; };
        for (int x = 3; x < 80; ++x) at(x, 0) = static_cast<uint16_t>(x * 3 % 256);  // long varied list
        at(85, 0) = 1;                                                               // after a short gap
        for (int x = 2; x < 6; ++x) at(x, 1) = 7;                                    // fill
        at(6, 1) = 8;
        at(7, 1) = 9;                                  // short list
        for (int x = 75; x < 78; ++x) at(x, 1) = 200;  // after a long gap
        for (int x = 0; x < 5; ++x) at(x, 2) = P(x);   // player list
        for (int x = 5; x < 25; ++x) at(x, 2) = P(3);  // player fill
        for (int x = 25; x < 50; ++x) at(x, 2) = S;    // shadow
        at(50, 2) = SlpWriter::OUTLINE_PLAYER;
        at(51, 2) = 5;
        for (int x = 52; x < 56; ++x) at(x, 2) = SlpWriter::OUTLINE_BLACK;
        at(56, 2) = 6;
        at(57, 2) = SlpWriter::OUTLINE_BLACK;
        for (int x = 58; x < 61; ++x) at(x, 2) = SlpWriter::OUTLINE_PLAYER;
        at(61, 2) = 0;
        // row 3 stays empty
        for (int x = 0; x < 90; ++x) at(x, 4) = 255;  // full-width fill
        for (int y = 5; y < 12; ++y)
            for (int x = y; x < 90 - y; ++x)
                at(x, y) = (x + y) % 11 == 0      ? S
                           : (x / 4 + y) % 5 == 0 ? P(x % 8)
                                                  : static_cast<uint16_t>((x / 3 + y) % 256);
        frames.push_back(std::move(f));
    }
    frames.push_back(SlpWriter::Frame{0, 0, 3, 4, {}});
    {
        // Runs past one command's reach: a 600-pixel fill, a 300-index
        // list, a 4000-pixel gap, player and shadow runs past 255.
        SlpWriter::Frame f{4096, 4, -7, 300, {}};
        f.codes.assign(4096 * 4, T);
        for (int x = 0; x < 600; ++x) f.codes[x] = 42;
        for (int x = 0; x < 300; ++x) f.codes[4096 + x] = static_cast<uint16_t>(x % 256);
        f.codes[4096 + 4095] = 9;
        for (int x = 10; x < 400; ++x) f.codes[2 * 4096 + x] = P(1);
        for (int x = 400; x < 700; ++x) f.codes[2 * 4096 + x] = S;
        for (int x = 700; x < 1000; ++x) f.codes[2 * 4096 + x] = SlpWriter::OUTLINE_BLACK;
        f.codes[2 * 4096 + 1000] = 1;
        for (int x = 0; x < 4096; ++x) f.codes[3 * 4096 + x] = static_cast<uint16_t>(x * 13 % 256);
        frames.push_back(std::move(f));
    }
    frames.push_back(SlpWriter::Frame{1, 1, 0, 0, {77}});
    return frames;
}

// A walking figure in five facings of six frames each, facing after facing:
// a head, a body whose colour tells the facing, legs that swing.
inline std::vector<SlpFrame> walking_figure() {
    std::vector<SlpFrame> frames;
    for (int row = 0; row < 5; ++row) {
        for (int k = 0; k < 6; ++k) {
            SlpFrame f{16, 24, 8, 22, Image(16, 24)};
            const Pixel body{uint8_t(60 + row * 40), 90, 200, 255}, skin{230, 190, 150, 255};
            for (int y = 2; y < 8; ++y)
                for (int x = 5; x < 11; ++x) f.picture.set_pixel(x + row % 2, y, skin);
            for (int y = 8; y < 16; ++y)
                for (int x = 4; x < 12; ++x) f.picture.set_pixel(x, y, body);
            const int swing = (k < 3 ? k : 6 - k) - 1;
            for (int y = 16; y < 23; ++y) {
                f.picture.set_pixel(6 - swing * (y - 16) / 3, y, body);
                f.picture.set_pixel(9 + swing * (y - 16) / 3, y, body);
            }
            frames.push_back(std::move(f));
        }
    }
    return frames;
}

}  // namespace quill::test
