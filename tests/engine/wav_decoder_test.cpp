/*
 * Feeds WAV files built in memory to the decoder and checks the samples, the refusals and the walk
 * over chunks. Good files must come out at the device rate with pitch, level and length kept;
 * damaged ones must yield an error whose text gives the cause. Apart from the empty one, the
 * damaged files are made from a single good file by cutting it or overwriting header bytes.
 */
#include "engine/wav_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio_fixtures.h"
#include "engine/resampler.h"

namespace quill {
namespace {

constexpr int OUT = 44100;

TEST(WavDecoder, PcmOfEitherDepthAndLayoutAtAnyRateComesOutAtTheDeviceRate) {
    struct Case {
        int channels, rate, bits;
    };
    for (const Case c : {Case{1, 11025, 8}, Case{1, 22050, 16}, Case{2, 22050, 16}, Case{2, 44100, 8},
                         Case{1, 48000, 16}, Case{2, 8000, 16}}) {
        const std::vector<float> pcm = test::sine(440, 0.5, c.rate, 0.5, c.channels);
        Result<AudioSample> s = WavDecoder::decode(test::wav_file(pcm, c.channels, c.rate, c.bits), OUT);
        const std::string what = std::to_string(c.channels) + " ch " + std::to_string(c.rate) + " Hz " +
                                 std::to_string(c.bits) + " bit";
        ASSERT_TRUE(s) << what << ": " << s.error();
        EXPECT_EQ(s->channels(), c.channels) << what;
        EXPECT_EQ(s->rate(), OUT) << what;
        // pcm is interleaved, so its size over the channel count is the number of frames before
        // resampling.
        EXPECT_EQ(s->frames(), Resampler::output_frames(pcm.size() / c.channels, c.rate, OUT)) << what;
        const std::vector<float> out(s->data(), s->data() + s->frames() * c.channels);
        EXPECT_NEAR(test::measured_hz(out, OUT, c.channels), 440.0, 0.5) << what;
        // An 8-bit step is 1/128, about 0.008 of full scale, so the level cannot be held as
        // closely as with 16 bits.
        EXPECT_NEAR(test::peak(out), 0.5f, c.bits == 8 ? 0.01f : 0.002f) << what;
        // The guard frame after the end is silent.
        EXPECT_EQ(s->data()[s->frames() * c.channels], 0.0f) << what;
    }
}

TEST(WavDecoder, CutOrDamagedFilesAreRefusedWithAReason) {
    const std::vector<uint8_t> good = test::wav_file(test::sine(440, 0.5, 22050, 0.2), 1, 22050, 16);
    // The untouched file has to decode, or the refusals below would prove nothing.
    ASSERT_TRUE(WavDecoder::decode(good, OUT));
    // Overwrites in place: the length stays the same, and the new bytes must end within the file.
    const auto patched = [&](std::size_t at, std::vector<uint8_t> bytes) {
        std::vector<uint8_t> b = good;
        std::copy(bytes.begin(), bytes.end(), b.begin() + std::ptrdiff_t(at));
        return b;
    };
    const auto cut = [&](std::size_t n) {
        return std::vector<uint8_t>(good.begin(), good.begin() + std::ptrdiff_t(n));
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* says;
    };
    // Offsets refer to a 44-byte header: format chunk at 12, its fields from 20, data chunk at 36,
    // samples from 44. Numbers are little-endian, so {24, 0} is 24 bits, and {4, 0} at 32 claims 4
    // bytes a frame where mono 16-bit has 2. A renamed chunk is stepped over, hence the errors
    // about a missing format or sound.
    const Case cases[] = {
        {"empty", {}, "not a RIFF"},
        {"cut in the header", cut(30), "cut short"},
        {"cut in the data", cut(good.size() - 100), "cut short"},
        {"cut after the data's size", cut(44), "cut short"},
        {"not RIFF", patched(0, {'R', 'I', 'F', 'X'}), "not a RIFF"},
        {"not WAVE", patched(8, {'A', 'V', 'I', ' '}), "not a WAVE"},
        {"float samples", patched(20, {3, 0}), "not PCM"},
        {"no channels", patched(22, {0, 0}), "channels"},
        {"six channels", patched(22, {6, 0}), "channels"},
        {"no rate", patched(24, {0, 0, 0, 0}), "rate"},
        {"24-bit", patched(34, {24, 0}), "24-bit"},
        {"frame size wrong", patched(32, {4, 0}), "frame size"},
        {"data size huge", patched(40, {0xFF, 0xFF, 0xFF, 0x7F}), "cut short"},
        {"no data chunk", patched(36, {'l', 'i', 's', 't'}), "no sound"},
        {"empty data", patched(40, {0, 0, 0, 0}), "no sound"},
        {"no format chunk", patched(12, {'j', 'u', 'n', 'k'}), "no format"},
        {"format chunk too short", patched(16, {4, 0, 0, 0}), "format record"},
    };
    for (const Case& c : cases) {
        Result<AudioSample> s = WavDecoder::decode(c.bytes, OUT);
        ASSERT_FALSE(s) << c.what;
        EXPECT_NE(s.error().find(c.says), std::string::npos) << c.what << ": " << s.error();
    }
}

TEST(WavDecoder, ChunksBeforeTheDataAndAnOddPadAreWalked) {
    std::vector<uint8_t> b = test::wav_file(test::sine(440, 0.5, 22050, 0.1), 1, 22050, 8);
    // An odd-sized chunk between format and data, padded to even.
    const std::vector<uint8_t> extra = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
    // Offset 36 follows the RIFF header (12 bytes) and the format chunk (8 + 16). The new chunk
    // gives its size as 3 but 4 bytes follow; if the pad were not skipped, the next chunk header
    // would be read one byte early.
    b.insert(b.begin() + 36, extra.begin(), extra.end());
    Result<AudioSample> s = WavDecoder::decode(b, OUT);
    ASSERT_TRUE(s) << s.error();
    // 0.1 s at 22050 Hz is 2205 frames.
    EXPECT_EQ(s->frames(), Resampler::output_frames(2205, 22050, OUT));
}

}  // namespace
}  // namespace quill
