/*
 * Turns the bytes of a WAV file into an audio sample at the device's rate. It checks the RIFF
 * header, walks the chunks until the sound data turns up, then scales the samples to floats and
 * hands them on for rate conversion. The format record is validated before its numbers are used
 * for dividing or sizing, and problems come back as a failed Result with a readable reason.
 */
#include "engine/wav_decoder.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/byte_reader.h"

namespace quill {

namespace {

constexpr uint16_t FORMAT_PCM = 1;
constexpr uint16_t FORMAT_EXTENSIBLE = 0xFFFE;

bool tag_is(std::span<const uint8_t> tag, std::string_view want) {
    // The size test comes first, so a span of another length is never read as four characters.
    return tag.size() == 4 && std::string_view(reinterpret_cast<const char*>(tag.data()), 4) == want;
}

struct Format {
    uint16_t channels = 0;
    uint32_t rate = 0;
    // Bytes per frame, meaning one sample for each channel.
    uint16_t block = 0;
    uint16_t bits = 0;
};

// Messages carry no "WAV: " here, as decode() puts it in front.
Result<Format> read_format(std::span<const uint8_t> chunk) {
    ByteReader r(chunk);
    const uint16_t tag = r.u16();
    Format f;
    f.channels = r.u16();
    f.rate = r.u32();
    r.u32();  // bytes per second, derived and often wrong
    f.block = r.u16();
    f.bits = r.u16();
    // One check covers all the reads above, before their values are trusted.
    if (!r.ok()) return fail("its format record is cut short");
    if (tag == FORMAT_EXTENSIBLE) {
        // cbSize, valid bits, channel mask, then the sub-format's GUID whose
        // first two bytes are the plain format tag.
        r.skip(8);
        const uint16_t sub = r.u16();
        if (!r.ok() || sub != FORMAT_PCM) return fail("it is not PCM");
    } else if (tag != FORMAT_PCM) {
        return fail("it is not PCM (format " + std::to_string(tag) + ")");
    }
    if (f.channels < 1 || f.channels > 2) return fail("it has " + std::to_string(f.channels) + " channels");
    if (f.bits != 8 && f.bits != 16) return fail("it has " + std::to_string(f.bits) + "-bit samples");
    if (f.rate < static_cast<uint32_t>(WavDecoder::MIN_RATE) || f.rate > static_cast<uint32_t>(WavDecoder::MAX_RATE))
        return fail("its rate " + std::to_string(f.rate) + " Hz is out of range");
    // 16-bit stereo must give 2 * 2 = 4. With channels and bits already checked, this also ensures
    // block is at least 1, which decode() divides by.
    if (f.block != f.channels * (f.bits / 8)) return fail("its frame size does not match its format");
    return f;
}

}  // namespace

Result<AudioSample> WavDecoder::decode(std::span<const uint8_t> bytes, int device_rate) {
    if (bytes.size() > MAX_BYTES) return fail("WAV: the file is too large");
    ByteReader r(bytes);
    if (!tag_is(r.bytes(4), "RIFF")) return fail("WAV: not a RIFF file");
    r.u32();  // the RIFF size: files in the wild get it wrong, chunks are checked instead
    if (!tag_is(r.bytes(4), "WAVE")) return fail("WAV: not a WAVE file");

    std::optional<Format> format;
    std::span<const uint8_t> data;
    bool have_data = false;
    // Stops at the first data chunk, so the format chunk has to come before it. Unknown chunks are
    // stepped over.
    while (!have_data && r.remaining() >= 8) {
        const std::span<const uint8_t> tag = r.bytes(4);
        const uint32_t size = r.u32();
        if (!r.can_read(size)) return fail("WAV: the file is cut short");
        const std::span<const uint8_t> body = r.bytes(size);
        if (size & 1u) r.skip(1);  // chunks are padded to even sizes; the last pad may be missing
        if (tag_is(tag, "fmt ")) {
            Result<Format> f = read_format(body);
            if (!f) return fail("WAV: " + f.error());
            format = *f;
        } else if (tag_is(tag, "data")) {
            data = body;
            have_data = true;
        }
    }
    if (!format) return fail("WAV: no format record");
    if (!have_data) return fail("WAV: no sound data");
    // A partial frame at the end is dropped: 10 bytes with 4-byte frames give 2 frames.
    const std::size_t frames = data.size() / format->block;
    if (frames == 0) return fail("WAV: no sound data");
    // Tested before the float buffer is allocated; at 44100 Hz the limit is 1323000 frames.
    if (static_cast<double>(frames) > MAX_SECONDS * format->rate) return fail("WAV: the sound is too long");

    const std::size_t values = frames * format->channels;
    std::vector<float> pcm(values);
    if (format->bits == 8) {
        // Unsigned with silence at 128: 0 becomes -1 and 255 about 0.992.
        for (std::size_t i = 0; i < values; ++i) pcm[i] = (static_cast<float>(data[i]) - 128.0f) / 128.0f;
    } else {
        for (std::size_t i = 0; i < values; ++i) {
            // Low byte first: 00 80 reads as 0x8000, which is -32768 and becomes -1.
            const auto v = static_cast<int16_t>(static_cast<uint16_t>(data[2 * i] | (data[2 * i + 1] << 8)));
            pcm[i] = static_cast<float>(v) / 32768.0f;
        }
    }
    AudioSample s = AudioSample::from_pcm(pcm, format->channels, static_cast<int>(format->rate), device_rate);
    if (s.empty()) return fail("WAV: cannot convert to the output rate");
    return s;
}

}  // namespace quill
