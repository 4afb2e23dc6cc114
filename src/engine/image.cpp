/*
 * Holds a picture as rows of 4-byte RGBA pixels with straight alpha, and reads, writes and
 * combines such pictures. PNG data passes through libpng's simplified API, with sizes checked
 * before pixels are allocated; loading from a file ends in the same decoder as loading from
 * memory. The copying operations clip to both pictures first and then work on raw rows, so their
 * inner loops need no bounds checks. Failures come back as an empty result or false, not as
 * exceptions thrown by this code.
 */
#include "engine/image.h"

#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace quill {

namespace {

// The sides are tested before the product: two negative sides would multiply to a positive area,
// and huge ones could overflow it.
bool size_ok(int64_t w, int64_t h) {
    return w >= 0 && h >= 0 && w <= Image::MAX_SIDE && h <= Image::MAX_SIDE && w * h <= Image::MAX_PIXELS;
}

// Largest PNG file we read whole into memory.
constexpr std::uintmax_t MAX_PNG_FILE = 512ull << 20;

// Gives a * b / 255, rounded, without a division, for factors from 0 to 255. For 128 and 128:
// 16384 + 128 = 16512, plus 64 is 16576, shifted down to 64. A factor of 255 returns the other one
// unchanged.
inline uint8_t mul255(int a, int b) {
    int t = a * b + 128;
    return static_cast<uint8_t>((t + (t >> 8)) >> 8);
}

}  // namespace

Image::Image(int width, int height, Pixel fill_with) {
    // A refused size returns before any member is set, so callers test empty() to notice it.
    if (!size_ok(width, height) || width == 0 || height == 0) return;
    _width = width;
    _height = height;
    _data.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    // resize already cleared it; a second pass doubled the cost of every
    // transparent picture the sprite decoder makes
    if (fill_with != Pixel{}) fill(fill_with);
}

Pixel Image::pixel(int x, int y) const {
    if (!contains(x, y)) return {};
    // The cast comes first so that the offset is computed in size_t, not int.
    const uint8_t* p = &_data[(static_cast<size_t>(y) * _width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Image::set_pixel(int x, int y, Pixel px) {
    if (!contains(x, y)) return;
    uint8_t* p = &_data[(static_cast<size_t>(y) * _width + x) * 4];
    p[0] = px.r;
    p[1] = px.g;
    p[2] = px.b;
    p[3] = px.a;
}

void Image::fill(Pixel px) {
    for (size_t i = 0; i < _data.size(); i += 4) {
        _data[i] = px.r;
        _data[i + 1] = px.g;
        _data[i + 2] = px.b;
        _data[i + 3] = px.a;
    }
}

std::optional<Image> Image::from_png_bytes(std::span<const uint8_t> bytes) {
    if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) return std::nullopt;
    // The simplified API catches libpng's errors with its own setjmp and
    // reports them as a zero result, so a broken file never longjmps here.
    png_image img;
    // libpng requires the struct to be zeroed before use, apart from the version.
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&img, bytes.data(), bytes.size())) {
        png_image_free(&img);
        return std::nullopt;
    }
    // The header alone has been read here, so an oversized picture is turned away before its
    // pixels are allocated.
    if (!size_ok(img.width, img.height) || img.width == 0 || img.height == 0) {
        png_image_free(&img);
        return std::nullopt;
    }
    // Setting the format makes libpng convert palette, grey or 16-bit files to 8-bit RGBA while
    // reading.
    img.format = PNG_FORMAT_RGBA;
    Image out(static_cast<int>(img.width), static_cast<int>(img.height));
    if (out.empty()) {
        png_image_free(&img);
        return std::nullopt;
    }
    if (!png_image_finish_read(&img, nullptr, out.data(), out.stride(), nullptr)) {
        png_image_free(&img);
        return std::nullopt;
    }
    png_image_free(&img);
    return out;
}

std::optional<Image> Image::load_png(const std::string& path) {
    std::error_code ec;
    auto size = std::filesystem::file_size(path, ec);
    if (ec || size > MAX_PNG_FILE) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    // A file that shrank after its size was taken fails here. An empty one skips the read and is
    // refused by the decoder's 8-byte check.
    if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
        return std::nullopt;
    }
    return from_png_bytes(bytes);
}

std::vector<uint8_t> Image::to_png_bytes() const {
    if (empty()) return {};
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    img.width = static_cast<png_uint_32>(_width);
    img.height = static_cast<png_uint_32>(_height);
    img.format = PNG_FORMAT_RGBA;
    // One pass into a worst-case buffer: asking libpng for the exact size
    // first compresses the whole picture twice.
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(img);
    std::vector<uint8_t> out(size);
    // On entry size is the buffer's capacity, on return the bytes written; the resize below cuts
    // the unused tail.
    if (!png_image_write_to_memory(&img, out.data(), &size, 0, data(), stride(), nullptr)) {
        png_image_free(&img);
        return {};
    }
    png_image_free(&img);
    out.resize(size);
    return out;
}

// Writes a temporary file beside the target and renames it over, so a reader finds the old file or
// the complete new one. The process id keeps two processes from sharing a temporary file.
bool Image::save_png(const std::string& path) const {
    std::vector<uint8_t> bytes = to_png_bytes();
    if (bytes.empty()) return false;
    std::string tmp = path + ".tmp" + std::to_string(static_cast<long>(::getpid()));
    {
        std::FILE* f = std::fopen(tmp.c_str(), "wb");
        if (!f) return false;
        bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
        // `ok` stands last in each condition so that every step runs even after a failure, above
        // all the fclose. The flush must precede fsync, which only sees what has left the stdio
        // buffer, and both precede the rename.
        ok = (std::fflush(f) == 0) && ok;
        ok = (::fsync(fileno(f)) == 0) && ok;
        ok = (std::fclose(f) == 0) && ok;
        if (!ok) {
            std::remove(tmp.c_str());
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

// The result can be smaller than asked, as it covers just the part inside the picture: x = -3 with
// width 8 gives columns 0 to 4. Negative sizes count as 0, and the 64-bit sums keep x + w from
// overflowing.
Image Image::crop(Recti r) const {
    int64_t x0 = std::max<int64_t>(r.x, 0);
    int64_t y0 = std::max<int64_t>(r.y, 0);
    int64_t x1 = std::min<int64_t>(int64_t{r.x} + std::max(r.w, 0), _width);
    int64_t y1 = std::min<int64_t>(int64_t{r.y} + std::max(r.h, 0), _height);
    if (x1 <= x0 || y1 <= y0) return {};
    Image out(static_cast<int>(x1 - x0), static_cast<int>(y1 - y0));
    for (int64_t y = y0; y < y1; ++y) {
        std::memcpy(out.data() + (y - y0) * out.stride(), data() + (y * _width + x0) * 4,
                    static_cast<size_t>(out.stride()));
    }
    return out;
}

// Overwrites the target, alpha included. The bounds are in source coordinates: a 10-wide source at
// x = -4 on an 8-wide picture copies its columns 4 to 9 to columns 0 to 5. Pasting a picture onto
// itself does nothing, since memcpy must not be given overlapping rows.
void Image::paste(const Image& src, int x, int y) {
    int64_t sx0 = std::max<int64_t>(0, -int64_t{x});
    int64_t sy0 = std::max<int64_t>(0, -int64_t{y});
    int64_t sx1 = std::min<int64_t>(src._width, int64_t{_width} - x);
    int64_t sy1 = std::min<int64_t>(src._height, int64_t{_height} - y);
    if (sx1 <= sx0 || sy1 <= sy0 || &src == this) return;
    for (int64_t sy = sy0; sy < sy1; ++sy) {
        std::memcpy(data() + ((sy + y) * _width + sx0 + x) * 4, src.data() + (sy * src._width + sx0) * 4,
                    static_cast<size_t>((sx1 - sx0) * 4));
    }
}

void Image::blend(const Image& src, int x, int y) {
    int64_t sx0 = std::max<int64_t>(0, -int64_t{x});
    int64_t sy0 = std::max<int64_t>(0, -int64_t{y});
    int64_t sx1 = std::min<int64_t>(src._width, int64_t{_width} - x);
    int64_t sy1 = std::min<int64_t>(src._height, int64_t{_height} - y);
    if (sx1 <= sx0 || sy1 <= sy0 || &src == this) return;
    for (int64_t sy = sy0; sy < sy1; ++sy) {
        const uint8_t* s = src.data() + (sy * src._width + sx0) * 4;
        uint8_t* d = data() + ((sy + y) * _width + sx0 + x) * 4;
        for (int64_t i = sx0; i < sx1; ++i, s += 4, d += 4) {
            int sa = s[3];
            // Skipping clear pixels also keeps `oa` above 0 for the division below.
            if (sa == 0) continue;
            if (sa == 255) {
                std::memcpy(d, s, 4);
                continue;
            }
            // Straight alpha: out = src + dst * (1 - src_a), colours weighted.
            int da = mul255(d[3], 255 - sa);
            int oa = sa + da;
            // Half-opaque red (alpha 128) over opaque blue: da = 127 and oa = 255, so red becomes
            // 128 and blue 127. The target's alpha is stored after the loop, once its old value is
            // no longer needed.
            for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>((s[c] * sa + d[c] * da + oa / 2) / oa);
            d[3] = static_cast<uint8_t>(oa);
        }
    }
}

// Scales alpha by the mask's alpha and leaves colours alone; the mask's own colours are ignored.
// On a size mismatch nothing changes.
bool Image::mask(const Image& m) {
    if (m._width != _width || m._height != _height) return false;
    for (size_t i = 3; i < _data.size(); i += 4) _data[i] = mul255(_data[i], m._data[i]);
    return true;
}

// Spreads colour from visible pixels into the transparent ones around them, one ring of pixels per
// pass, diagonals included. Alpha stays 0, so the picture looks the same when drawn unscaled.
void Image::bleed(int passes) {
    if (empty() || passes <= 0) return;
    const int w = _width, h = _height;
    // 0 = transparent and uncoloured, 1 = has a colour to spread.
    std::vector<uint8_t> known(static_cast<size_t>(w) * h);
    for (size_t i = 0; i < known.size(); ++i) known[i] = _data[i * 4 + 3] != 0;
    std::vector<uint8_t> next;
    std::vector<int> frontier;
    for (int pass = 0; pass < passes; ++pass) {
        // New marks go into a copy; marking `known` directly would let later pixels of this pass
        // average colours not yet written.
        next = known;
        frontier.clear();
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                size_t i = static_cast<size_t>(y) * w + x;
                if (known[i]) continue;
                int r = 0, g = 0, b = 0, n = 0;
                for (int dy = -1; dy <= 1; ++dy) {
                    int yy = y + dy;
                    if (yy < 0 || yy >= h) continue;
                    for (int dx = -1; dx <= 1; ++dx) {
                        int xx = x + dx;
                        if (xx < 0 || xx >= w || (dx == 0 && dy == 0)) continue;
                        size_t j = static_cast<size_t>(yy) * w + xx;
                        if (!known[j]) continue;
                        r += _data[j * 4];
                        g += _data[j * 4 + 1];
                        b += _data[j * 4 + 2];
                        ++n;
                    }
                }
                if (n == 0) continue;
                // Written after the scan so this pass reads only older colours.
                frontier.push_back(static_cast<int>(i));
                // Four ints are queued per pixel: its index, then the rounded mean of each
                // channel. Neighbours with red 10 and 21 give (31 + 1) / 2 = 16.
                frontier.push_back((r + n / 2) / n);
                frontier.push_back((g + n / 2) / n);
                frontier.push_back((b + n / 2) / n);
                next[i] = 1;
            }
        }
        // Nothing is left to fill, or the picture has no visible pixel to start from, so further
        // passes would change nothing.
        if (frontier.empty()) break;
        for (size_t k = 0; k < frontier.size(); k += 4) {
            size_t i = static_cast<size_t>(frontier[k]);
            _data[i * 4] = static_cast<uint8_t>(frontier[k + 1]);
            _data[i * 4 + 1] = static_cast<uint8_t>(frontier[k + 2]);
            _data[i * 4 + 2] = static_cast<uint8_t>(frontier[k + 3]);
        }
        known.swap(next);
    }
}

}  // namespace quill
