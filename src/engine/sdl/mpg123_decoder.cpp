/*
 * Decodes an MP3 held in memory into interleaved float samples, one piece per call. install()
 * registers open(), which scans the frames to find where the usable data ends and then has
 * libmpg123 pull its input through the Mpg123Io callbacks. The callbacks share the cursor _at with
 * the decoder and stay within _end, and read() sets _done once the track is over.
 */
#include "engine/sdl/mpg123_decoder.h"

#include <mpg123.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

#include "engine/mp3_frames.h"

namespace quill {

// The library reads through these from the bytes in memory.
struct Mpg123Io {
    // The cursor stays at or below _end, so the subtraction cannot wrap. With _end 1000 and _at
    // 900, a request for 256 bytes copies 100; the next one returns 0, which the library takes as
    // the end of the file.
    static mpg123_ssize_t read(void* handle, void* buf, size_t n) {
        auto* d = static_cast<Mpg123Decoder*>(handle);
        const std::size_t take = std::min(n, d->_end - d->_at);
        std::memcpy(buf, d->_bytes->data() + d->_at, take);
        d->_at += take;
        return static_cast<mpg123_ssize_t>(take);
    }
    // A target outside 0 to _end returns -1 and leaves the cursor where it was; _end itself is
    // allowed. With _end 1000, an offset of -128 from SEEK_END lands on 872.
    static off_t seek(void* handle, off_t offset, int whence) {
        auto* d = static_cast<Mpg123Decoder*>(handle);
        off_t base = 0;
        if (whence == SEEK_CUR) base = static_cast<off_t>(d->_at);
        else if (whence == SEEK_END) base = static_cast<off_t>(d->_end);
        else if (whence != SEEK_SET) return -1;
        const off_t to = base + offset;
        if (to < 0 || to > static_cast<off_t>(d->_end)) return -1;
        d->_at = static_cast<std::size_t>(to);
        return to;
    }
};

Mpg123Decoder::~Mpg123Decoder() {
    if (_mh) {
        mpg123_close(_mh);
        mpg123_delete(_mh);
    }
}

void Mpg123Decoder::install() {
    static std::once_flag once;
    // Needed before any handle on libraries older than 1.27; harmless later.
    std::call_once(once, [] { mpg123_init(); });
    StreamDecoder::set_mp3_factory(&Mpg123Decoder::open);
}

Result<std::unique_ptr<StreamDecoder>> Mpg123Decoder::open(Bytes bytes) {
    if (!bytes) return fail("MP3: no data");
    Result<Mp3Frames> frames = Mp3Frames::scan(*bytes);
    if (!frames) return frames.failure();

    // Made on the heap before the handle is opened, because its address is what the library passes
    // back to the callbacks. On a failed return the destructor frees the handle.
    std::unique_ptr<Mpg123Decoder> d(new Mpg123Decoder());
    d->_bytes = std::move(bytes);
    d->_end = frames->end;
    int err = MPG123_OK;
    d->_mh = mpg123_new(nullptr, &err);
    if (!d->_mh) return fail("MP3: the decoder cannot start");
    // Every frame as it stands, so the length is what the frames say.
    mpg123_param(d->_mh, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    mpg123_param(d->_mh, MPG123_REMOVE_FLAGS, MPG123_GAPLESS, 0.0);
    // Clears the accepted formats, so that only the signed 16-bit ones added below remain; read()
    // relies on that sample size.
    mpg123_format_none(d->_mh);
    const long* rates = nullptr;
    size_t count = 0;
    mpg123_rates(&rates, &count);
    for (size_t i = 0; i < count; ++i)
        mpg123_format(d->_mh, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    if (mpg123_replace_reader_handle(d->_mh, &Mpg123Io::read, &Mpg123Io::seek, nullptr) != MPG123_OK ||
        mpg123_open_handle(d->_mh, d.get()) != MPG123_OK)
        return fail("MP3: the decoder cannot open the data");
    long rate = 0;
    int channels = 0, encoding = 0;
    if (mpg123_getformat(d->_mh, &rate, &channels, &encoding) != MPG123_OK || rate <= 0 || channels < 1 || channels > 2)
        return fail("MP3: the data does not decode");
    d->_rate = static_cast<int>(rate);
    d->_channels = channels;
    return std::unique_ptr<StreamDecoder>(std::move(d));
}

// Returns whole frames, not samples, and fewer than asked only when the track ends; after that it
// returns 0. The buffer must hold frames times channels floats.
std::size_t Mpg123Decoder::read(float* out, std::size_t frames) {
    if (_done || frames == 0) return 0;
    const std::size_t values = frames * static_cast<std::size_t>(_channels);
    std::vector<int16_t>& pcm = _pcm;
    pcm.resize(values);
    std::size_t have = 0;
    int idle = 0;
    while (have < values) {
        size_t got = 0;
        const int r = mpg123_read(_mh, reinterpret_cast<unsigned char*>(pcm.data() + have),
                                  (values - have) * sizeof(int16_t), &got);
        have += got / sizeof(int16_t);
        // The library reports a format with this code instead of MPG123_OK, so it is handled
        // before the test that treats other codes as the end.
        if (r == MPG123_NEW_FORMAT) {
            long rate = 0;
            int channels = 0, encoding = 0;
            mpg123_getformat(_mh, &rate, &channels, &encoding);
            // A change of layout mid-track is not followed: the track ends.
            if (rate != _rate || channels != _channels) {
                _done = true;
                break;
            }
            continue;
        }
        // Errors, the end, or a library that stops giving without saying so.
        if (r != MPG123_OK || (got == 0 && ++idle > 8)) {
            // The idle count lasts for one call: the ninth successful read without data ends the
            // track. Samples already gathered are still returned.
            _done = true;
            break;
        }
    }
    const std::size_t whole = have / static_cast<std::size_t>(_channels);
    // Maps -32768 to -1.0 and 16384 to 0.5.
    for (std::size_t i = 0; i < whole * static_cast<std::size_t>(_channels); ++i)
        out[i] = static_cast<float>(pcm[i]) / 32768.0f;
    return whole;
}

}  // namespace quill
