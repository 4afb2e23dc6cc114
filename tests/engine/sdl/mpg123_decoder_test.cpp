#include "engine/sdl/mpg123_decoder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <vector>

#include "engine/audio_mixer.h"
#include "engine/files.h"
#include "engine/mp3_frames.h"

namespace quill {
namespace {

namespace fs = std::filesystem;

// The packed store's copy of the sample copy's first track.
const std::vector<uint8_t>& track() {
    static const std::vector<uint8_t> bytes = [] {
        const fs::path p = fs::path(QUILL_BINARY_DIR) / "assets" / "stc" / "music" / "m1.mp3";
        return Files::read_bytes(p, Mp3Frames::MAX_BYTES).value_or(std::vector<uint8_t>());
    }();
    return bytes;
}

StreamDecoder::Bytes shared(std::vector<uint8_t> b) {
    return std::make_shared<const std::vector<uint8_t>>(std::move(b));
}

// Every frame the decoder gives, and the value furthest from zero.
std::size_t decode_all(StreamDecoder& d, float* loudest = nullptr) {
    std::vector<float> buf(4096 * std::size_t(d.channels()));
    std::size_t total = 0;
    float peak = 0;
    for (std::size_t got; (got = d.read(buf.data(), 4096)) > 0;) {
        total += got;
        for (std::size_t i = 0; i < got * std::size_t(d.channels()); ++i) peak = std::max(peak, std::fabs(buf[i]));
    }
    if (loudest) *loudest = peak;
    return total;
}

class Mp3Test : public ::testing::Test {
protected:
    void SetUp() override {
        if (track().empty()) GTEST_SKIP() << "this build carries no packed store";
    }
};

TEST_F(Mp3Test, TheSampleTrackDecodesToTheLengthItsFramesGive) {
    Result<Mp3Frames> frames = Mp3Frames::scan(track());
    ASSERT_TRUE(frames) << frames.error();
    EXPECT_FALSE(frames->cut);
    EXPECT_FALSE(frames->damaged);
    EXPECT_EQ(frames->end, track().size());
    EXPECT_GT(frames->seconds(), 10.0);

    Result<std::unique_ptr<StreamDecoder>> d = Mpg123Decoder::open(shared(track()));
    ASSERT_TRUE(d) << d.error();
    EXPECT_EQ((*d)->rate(), frames->rate);
    EXPECT_EQ((*d)->channels(), frames->channels);
    float loudest = 0;
    EXPECT_EQ(decode_all(**d, &loudest), frames->samples());
    EXPECT_GT(loudest, 0.05f);
    EXPECT_EQ((*d)->read(nullptr, 0), 0u);
}

TEST_F(Mp3Test, ACutTrackPlaysItsWholeFramesAndStops) {
    Result<Mp3Frames> whole = Mp3Frames::scan(track());
    ASSERT_TRUE(whole);
    // Cuts inside a frame and inside a header (the import keeps the head of
    // long tracks, so cut tracks are normal).
    for (std::size_t keep : {track().size() / 2, track().size() / 3 + 1, track().size() - 2}) {
        std::vector<uint8_t> cut(track().begin(), track().begin() + std::ptrdiff_t(keep));
        Result<Mp3Frames> f = Mp3Frames::scan(cut);
        ASSERT_TRUE(f) << keep;
        EXPECT_TRUE(f->cut) << keep;
        EXPECT_LT(f->frames, whole->frames);
        Result<std::unique_ptr<StreamDecoder>> d = Mpg123Decoder::open(shared(cut));
        ASSERT_TRUE(d) << d.error();
        EXPECT_EQ(decode_all(**d), f->samples()) << keep;
    }
}

TEST_F(Mp3Test, DamageMidwayEndsTheTrackThere) {
    std::vector<uint8_t> b = track();
    Result<Mp3Frames> whole = Mp3Frames::scan(b);
    ASSERT_TRUE(whole);
    // Break the header of a frame near the middle: where the walk of the
    // first half ends, a frame starts.
    Result<Mp3Frames> half = Mp3Frames::scan(std::span(b).first(b.size() / 2));
    ASSERT_TRUE(half);
    const std::size_t at = half->end;
    b[at] = 0x00;
    Result<Mp3Frames> f = Mp3Frames::scan(b);
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->damaged);
    EXPECT_EQ(f->end, at);
    Result<std::unique_ptr<StreamDecoder>> d = Mpg123Decoder::open(shared(b));
    ASSERT_TRUE(d);
    EXPECT_EQ(decode_all(**d), f->samples());
}

TEST(Mp3Refusal, DataWithoutAWholeFrameIsRefused) {
    std::vector<uint8_t> noise(20000);
    for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = uint8_t(i * 2654435761u >> 13);
    std::vector<uint8_t> id3_only = {'I', 'D', '3', 4, 0, 0, 0, 0, 0, 10, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    std::vector<uint8_t> cut_first = {0xFF, 0xFB, 0x90, 0x00};
    cut_first.resize(300);
    std::vector<uint8_t> ffs(5000, 0xFF);
    for (const auto& bytes : {std::vector<uint8_t>{}, noise, id3_only, cut_first, ffs}) {
        EXPECT_FALSE(Mp3Frames::scan(bytes)) << bytes.size();
        Result<std::unique_ptr<StreamDecoder>> d = Mpg123Decoder::open(shared(bytes));
        EXPECT_FALSE(d) << bytes.size();
        EXPECT_NE(d.error().find("MP3"), std::string::npos) << d.error();
    }
    EXPECT_FALSE(Mpg123Decoder::open(nullptr));
}

TEST_F(Mp3Test, TheMixerStreamsTheTrackAtItsOwnRate) {
    Mpg123Decoder::install();
    AudioMixer mixer(AudioMixer::DEFAULT_RATE, 16, AudioMixer::Feeding::Manual);
    mixer.play_music({{"music/m1.mp3", shared(track())}}, 0, {"music", "", "Master", 0, 1});
    std::vector<float> out(2 * 4410);
    float loudest = 0;
    for (int i = 0; i < 20; ++i) {
        mixer.feed();
        mixer.mix(out.data(), 4410);
        for (float x : out) loudest = std::max(loudest, std::fabs(x));
    }
    EXPECT_GT(loudest, 0.05f);
    EXPECT_TRUE(mixer.music_playing());
    StreamDecoder::set_mp3_factory(nullptr);
}

}  // namespace
}  // namespace quill
