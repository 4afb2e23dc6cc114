/*
 * Renders the mixer into memory and measures the samples, so levels, pitch, fades and music
 * rotation are checked without a sound device. Most tests use a manually fed mixer in which time
 * moves on only when they ask for output, which makes voice lengths and track changes exact. The
 * music tests swap the MP3 decoder for one that yields a constant level, so a track can be
 * recognised by its amplitude. The last test gives up that control and runs mixing, feeding and
 * control calls on separate threads.
 */
#include "engine/audio_mixer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

#include "audio_fixtures.h"
#include "engine/stream_decoder.h"

namespace quill {
namespace {

constexpr int RATE = AudioMixer::DEFAULT_RATE;

// The sample is generated at the mixer's own rate, so a change of frequency in the output comes
// from the play's pitch.
std::shared_ptr<const AudioSample> tone(double hz, double amplitude, double seconds, int channels = 1) {
    auto pcm = test::sine(hz, amplitude, RATE, seconds, channels);
    return std::make_shared<const AudioSample>(AudioSample::from_pcm(pcm, channels, RATE, RATE));
}

// A constant level has no movement of its own, so any step in the output comes from a start, an
// end or a gain change.
std::shared_ptr<const AudioSample> level(float value, double seconds) {
    std::vector<float> pcm(std::size_t(RATE * seconds), value);
    return std::make_shared<const AudioSample>(AudioSample::from_pcm(pcm, 1, RATE, RATE));
}

// The output is interleaved stereo, hence twice as many floats as frames. Calls follow on from one
// another: voices go on where the last call left them.
std::vector<float> run(AudioMixer& m, double seconds) {
    std::vector<float> out(std::size_t(RATE * seconds) * 2);
    m.mix(out.data(), out.size() / 2);
    return out;
}

AudioPlay on(const std::string& bus, double db = 0.0, double pitch = 1.0) { return {"test", "", bus, db, pitch}; }

class MixerTest : public ::testing::Test {
protected:
    // Manual feeding means no background thread decodes music, so the tests must call feed()
    // themselves. The limit of 16 voices is what the seventeenth play runs into.
    MixerTest() : mixer(RATE, 16, AudioMixer::Feeding::Manual) {
        combat = mixer.add_bus("Combat");
        work = mixer.add_bus("Work");
    }
    AudioMixer mixer;
    int combat = -1;
    int work = -1;
};

// Steady-state peak, away from the faded edges.
float body_peak(const std::vector<float>& out) { return test::peak(out, out.size() / 4, out.size() * 3 / 4); }

// -6.02 dB is a factor of 0.5 and 3.52 dB about 1.5, so 0.4 becomes 0.2 or 0.6. Bus and voice
// levels multiply: -6.02 and +6.02 cancel out.
TEST_F(MixerTest, BusLevelsAndVoiceGainsScaleTheAmplitude) {
    struct Case {
        double bus_db;
        double voice_db;
        float want;
    };
    const Case cases[] = {
        {0.0, 0.0, 0.4f}, {-6.02, 0.0, 0.2f}, {-12.04, 0.0, 0.1f}, {-6.02, 6.02, 0.4f}, {0.0, 3.52, 0.6f}};
    for (const Case& c : cases) {
        mixer.set_bus_db(combat, c.bus_db);
        ASSERT_EQ(mixer.play(tone(440, 0.4, 0.5), on("Combat", c.voice_db)), 0);
        // Rendering 0.6 s of a 0.5 s tone lets the voice end, so the next case gets voice 0 again.
        // The middle half that body_peak reads, 0.15 to 0.45 s, is still inside the tone.
        const std::vector<float> out = run(mixer, 0.6);
        EXPECT_NEAR(body_peak(out), c.want, 0.004) << c.bus_db << " dB bus, " << c.voice_db << " dB voice";
        EXPECT_FALSE(mixer.voice_playing(0));
    }
}

TEST_F(MixerTest, PitchRaisesTheFrequencyAndShortensThePlay) {
    for (double pitch : {1.0, 1.06, 0.94}) {
        ASSERT_GE(mixer.play(tone(440, 0.5, 1.0), on("Combat", 0.0, pitch)), 0);
        // 0.9 s is shorter than the quickest play, 1 / 1.06 = 0.943 s, so the measurement sees no
        // silence.
        const std::vector<float> out = run(mixer, 0.9);
        // A stride of 2 reads the left channel; the tolerance is 0.2 % of the expected frequency.
        EXPECT_NEAR(test::measured_hz(out, RATE, 2), 440.0 * pitch, 440.0 * pitch * 0.002) << pitch;
        // This brings the total to 1.1 s, past the slowest play of 1 / 0.94 = 1.064 s.
        run(mixer, 0.2);
        EXPECT_EQ(mixer.voices_playing(), 0) << pitch;
    }
    // 1.06 ends 6 % early: 1 s of sample is about 0.943 s of output.
    ASSERT_EQ(mixer.play(tone(440, 0.5, 1.0), on("Combat", 0.0, 1.06)), 0);
    // 0.93 s lies just before the end at 0.943 s, and the 0.02 s that follow carry it past.
    run(mixer, 0.93);
    EXPECT_TRUE(mixer.voice_playing(0));
    run(mixer, 0.02);
    EXPECT_FALSE(mixer.voice_playing(0));
}

TEST_F(MixerTest, TheSeventeenthConcurrentEffectIsDropped) {
    std::vector<AudioPlay> plays;
    mixer.set_play_hook([&](const AudioPlay& p) { plays.push_back(p); });
    // Nothing is mixed between the plays, so none of them can end and free a voice. The lengths
    // rise from 0.1 s to 0.25 s, so exactly one has ended after 0.105 s, as the second lasts 0.11
    // s.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(mixer.play(tone(220, 0.05, 0.1 + 0.01 * i), on("Work")), i);
    EXPECT_EQ(mixer.play(tone(220, 0.05, 0.1), on("Work")), -1);
    // The hook reports plays that got a voice; the dropped one must not appear.
    EXPECT_EQ(plays.size(), 16u);
    // The shortest ends first; its voice takes the next play.
    run(mixer, 0.105);
    EXPECT_EQ(mixer.voices_playing(), 15);
    EXPECT_EQ(mixer.play(tone(220, 0.05, 0.1), on("Work")), 0);
    EXPECT_EQ(plays.size(), 17u);
}

TEST_F(MixerTest, AMutedBusIsSilentAndUnmutingBringsItBack) {
    mixer.set_bus_mute(combat, true);
    ASSERT_EQ(mixer.play(tone(440, 0.5, 1.0), on("Combat")), 0);
    ASSERT_EQ(mixer.play(tone(330, 0.5, 1.0), on("Work")), 1);
    mixer.set_bus_mute(work, true);
    // Both buses were muted before the first mix, so there is no glide down and the silence is
    // exact.
    EXPECT_EQ(test::peak(run(mixer, 0.2)), 0.0f);
    mixer.set_bus_mute(combat, false);
    run(mixer, 0.02);  // the glide up
    // Work still plays its 330 Hz tone behind its mute; if it leaked in, the measured frequency
    // would be off.
    EXPECT_NEAR(test::measured_hz(run(mixer, 0.2), RATE, 2), 440.0, 1.0);
    mixer.set_bus_mute(work, false);
    mixer.set_bus_mute(AudioMixer::MASTER, true);
    run(mixer, 0.02);
    // About 0.64 s of the 1 s tones have been rendered by now, so the silence comes from the
    // master's mute and not from voices that ended.
    EXPECT_EQ(test::peak(run(mixer, 0.2)), 0.0f);
}

TEST_F(MixerTest, NoClicksWhereAVoiceStartsEndsOrIsStoppedOrABusJumps) {
    // A level of 0.5 from its first sample to its last would step by 0.5
    // twice; the fades and glides keep every step small.
    const auto largest_step = [](const std::vector<float>& out) {
        // Starting from 0 counts a jump at the very first sample, and the return value also counts
        // one from the last sample back to silence.
        float prev = 0, step = 0;
        for (std::size_t i = 0; i < out.size(); i += 2) {
            step = std::max(step, std::fabs(out[i] - prev));
            prev = out[i];
        }
        return std::max(step, std::fabs(prev));
    };
    ASSERT_EQ(mixer.play(level(0.5f, 0.1), on("Combat", 0.0, 1.0)), 0);
    EXPECT_LT(largest_step(run(mixer, 0.2)), 0.01f);
    // At pitch 1.37 the read position moves by fractions of a sample, so the end of the sample
    // need not fall on an output frame.
    ASSERT_EQ(mixer.play(level(0.5f, 0.1), on("Combat", 0.0, 1.37)), 0);
    EXPECT_LT(largest_step(run(mixer, 0.2)), 0.01f);

    ASSERT_EQ(mixer.play(level(0.5f, 1.0), on("Combat")), 0);
    std::vector<float> out = run(mixer, 0.1);
    // From 0 to -20 dB the level falls from 0.5 to 0.05, a step of 0.45 if it were applied at
    // once.
    mixer.set_bus_db(combat, -20.0);
    std::vector<float> more = run(mixer, 0.1);
    mixer.stop_voice(0);
    // The stopped voice needs this further output to fade out in; the check below that it has
    // ended relies on it.
    std::vector<float> last = run(mixer, 0.1);
    // The three parts are joined before measuring because the bus change and the stop take effect
    // at their borders, which separate measurements would miss.
    out.insert(out.end(), more.begin(), more.end());
    out.insert(out.end(), last.begin(), last.end());
    EXPECT_LT(largest_step(out), 0.01f);
    EXPECT_FALSE(mixer.voice_playing(0));
}

TEST_F(MixerTest, StereoSamplesKeepTheirChannels) {
    std::vector<float> pcm;
    // Different tones left and right show up swapped or mixed channels, also while the pitch is
    // being changed.
    const auto left = test::sine(440, 0.3, RATE, 0.5), right = test::sine(660, 0.3, RATE, 0.5);
    for (std::size_t i = 0; i < left.size(); ++i) {
        pcm.push_back(left[i]);
        pcm.push_back(right[i]);
    }
    auto s = std::make_shared<const AudioSample>(AudioSample::from_pcm(pcm, 2, RATE, RATE));
    ASSERT_EQ(mixer.play(s, on("Combat", 0.0, 1.06)), 0);
    std::vector<float> out = run(mixer, 0.4);
    // Dropping the first float puts the right channel at the even positions, so the same stride of
    // 2 reads it.
    std::vector<float> r(out.begin() + 1, out.end());
    EXPECT_NEAR(test::measured_hz(out, RATE, 2), 440 * 1.06, 1.0);
    EXPECT_NEAR(test::measured_hz(r, RATE, 2), 660 * 1.06, 1.5);
}

TEST_F(MixerTest, TheSumIsSoftClippedBelowFullScale) {
    mixer.set_bus_db(combat, 12.0);
    // 12 dB from the bus and 6 dB from the voice raise 0.9 to about 7.1, far over full scale.
    ASSERT_EQ(mixer.play(tone(200, 0.9, 0.5), on("Combat", 6.0)), 0);
    const std::vector<float> loud = run(mixer, 0.6);
    EXPECT_LE(test::peak(loud), 1.0f);
    EXPECT_GT(test::peak(loud), 0.95f);
    // A moderate overshoot bends smoothly instead of flattening.
    ASSERT_EQ(mixer.play(tone(200, 0.9, 0.5), on("Combat", -12.0 + 1.0)), 0);
    // The bus is still at +12 dB, so the voice's -11 leaves +1 dB and 0.9 becomes 1.0098. Above
    // the knee at 0.8 the excess is bent by tanh, which gives about 0.956.
    EXPECT_NEAR(body_peak(run(mixer, 0.6)), 0.8f + 0.2f * std::tanh((1.0098f - 0.8f) / 0.2f), 0.003f);
    // Below the knee the sum is untouched.
    mixer.set_bus_db(combat, 0.0);
    ASSERT_EQ(mixer.play(tone(200, 0.7, 0.5), on("Combat")), 0);
    // The bus is still gliding down from +12 dB; measuring from the first frame could catch the
    // higher level.
    run(mixer, 0.02);
    EXPECT_NEAR(body_peak(run(mixer, 0.4)), 0.7f, 0.002f);
}

TEST_F(MixerTest, UnknownBusesAndBadLevelsAreTamed) {
    // Adding a name twice gives back the existing bus, not a second one.
    EXPECT_EQ(mixer.add_bus("Combat"), combat);
    EXPECT_EQ(mixer.bus("nowhere"), -1);
    // A NaN level must read back as 0 dB instead of staying in the bus.
    mixer.set_bus_db(combat, std::nan(""));
    EXPECT_EQ(mixer.bus_db(combat), 0.0);
    // A null sample and one without any audio are both refused and take no voice, as the next play
    // still gets 0.
    EXPECT_EQ(mixer.play(nullptr, on("Combat")), -1);
    EXPECT_EQ(mixer.play(std::make_shared<const AudioSample>(), on("Combat")), -1);
    // A play on a bus nobody made goes to the master; absurd values are bounded.
    ASSERT_EQ(mixer.play(tone(440, 0.2, 0.2), on("nowhere", std::nan(""), 1e9)), 0);
    const std::vector<float> out = run(mixer, 0.3);
    EXPECT_LT(test::peak(out), 1e-6f);
}

// A decoder of a fixed number of frames of one level, or one that fails.
class LevelDecoder : public StreamDecoder {
public:
    LevelDecoder(float value, std::size_t frames) : _value(value), _left(frames) {}
    // At half the mixer's rate, each decoded frame must fill two output frames, so resampling is
    // tested along with the rotation.
    int rate() const override { return RATE / 2; }
    int channels() const override { return 1; }
    // A short read happens at the end of the track and 0 means finished: with 2000 frames left,
    // reads of 1500 return 1500, 500 and 0.
    std::size_t read(float* out, std::size_t frames) override {
        const std::size_t n = std::min(frames, _left);
        std::fill(out, out + n, _value);
        _left -= n;
        return n;
    }

private:
    float _value;
    std::size_t _left;
};

// The decoder factory is set for the whole process, so the destructor clears it to keep these
// false tracks out of other tests.
class MusicTest : public MixerTest {
protected:
    MusicTest() {
        // The first byte of a track gives its level; 0 fails to open.
        StreamDecoder::set_mp3_factory([](StreamDecoder::Bytes b) -> Result<std::unique_ptr<StreamDecoder>> {
            if ((*b)[0] == 0) return fail("bad track");
            // The bytes {40, 0} give a level of 0.4 for 2000 frames; the second byte lengthens the
            // track by that many frames. Both are read, so a track needs at least two bytes unless
            // the first is 0.
            return std::unique_ptr<StreamDecoder>(std::make_unique<LevelDecoder>((*b)[0] / 100.0f, 2000 + (*b)[1]));
        });
    }
    ~MusicTest() override { StreamDecoder::set_mp3_factory(nullptr); }
    static MusicPlayer::Track track(const std::string& name, uint8_t level, uint8_t extra = 0) {
        return {name, std::make_shared<const std::vector<uint8_t>>(std::vector<uint8_t>{level, extra})};
    }
};

TEST_F(MusicTest, TracksFollowEachOtherAndWrap) {
    const int music = mixer.add_bus("Music");
    mixer.set_bus_db(music, -6.02);
    std::vector<AudioPlay> plays;
    mixer.set_play_hook([&](const AudioPlay& p) { plays.push_back(p); });
    mixer.play_music({track("music/m1.mp3", 40), track("music/m2.mp3", 80)}, 1, {"music", "", "Music", 0, 1});
    // The hook is called from play_music itself, before anything has been fed or mixed.
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].file, "music/m2.mp3");
    EXPECT_EQ(mixer.music_track(), 1);
    // Each track is 2000 frames at half the rate: 4000 output frames; m2, m1, m2 ...
    std::vector<float> heard;
    for (int i = 0; i < 20; ++i) {
        // Decoding happens in feed() and mix() uses up what it left, so each block is fed first.
        mixer.feed();
        std::vector<float> out(1000 * 2);
        mixer.mix(out.data(), 1000);
        heard.insert(heard.end(), out.begin(), out.end());
    }
    // Indexes are 2 * frame: frames 2000, 6000 and 10000 are the middles of the first three
    // tracks, away from the changes. The bus halves 0.8 to 0.4 and 0.4 to 0.2, and the + 1 checks
    // that mono also reaches the right channel.
    EXPECT_NEAR(heard[2 * 2000], 0.4f, 0.002f);
    EXPECT_NEAR(heard[2 * 6000], 0.2f, 0.002f);
    EXPECT_NEAR(heard[2 * 10000 + 1], 0.4f, 0.002f);
    EXPECT_GE(mixer.music_tracks_ended(), 3);
    EXPECT_TRUE(mixer.music_playing());
}

TEST_F(MusicTest, BadTracksArePassedOverAndAllBadEndsTheRotation) {
    mixer.add_bus("Music");
    mixer.play_music({track("a", 0), track("b", 50)}, 0, {"music", "", "Music", 0, 1});
    mixer.feed();
    // Opening happens while feeding, so the index is checked after feed(): track 0 failed and the
    // rotation went on to 1.
    EXPECT_EQ(mixer.music_track(), 1);
    std::vector<float> out(2000 * 2);
    mixer.mix(out.data(), 2000);
    EXPECT_NEAR(out[2 * 1000], 0.5f, 0.002f);

    mixer.play_music({track("a", 0), track("b", 0)}, 1, {"music", "", "Music", 0, 1});
    mixer.feed();  // returns: nothing to decode, nothing to spin on
    EXPECT_FALSE(mixer.music_playing());
    mixer.mix(out.data(), 2000);
    // The buffer still holds the earlier music until mix() overwrites it, so an exact 0 shows that
    // silence was really written and nothing of the old track remains.
    EXPECT_EQ(test::peak(out), 0.0f);
}

TEST_F(MusicTest, OneTrackRepeats) {
    mixer.play_music({track("only", 30)}, 0, {"music", "", "Master", 0, 1});
    for (int i = 0; i < 12; ++i) {
        mixer.feed();
        std::vector<float> out(1000 * 2);
        mixer.mix(out.data(), 1000);
    }
    // With a single track the next index wraps to the same one. The loop renders 12000 frames,
    // three plays of 4000, so at least two have ended.
    EXPECT_EQ(mixer.music_track(), 0);
    EXPECT_GE(mixer.music_tracks_ended(), 2);
}

// The device's thread mixes and the feeding thread decodes while the main
// thread plays, changes levels and swaps the music: nothing tears or stalls.
TEST_F(MusicTest, ControlCallsMixingAndFeedingRunTogether) {
    // This mixer is separate from the fixture's and has its own feeding thread; the fixture has
    // already set the decoder factory that thread will use.
    AudioMixer live(RATE, 16, AudioMixer::Feeding::Thread);
    const int music = live.add_bus("Music");
    std::atomic<bool> stop{false};
    std::atomic<int> buffers{0};
    std::thread device([&] {
        std::vector<float> out(2 * 1024);
        while (!stop) {
            live.mix(out.data(), 1024);
            // A failed ASSERT returns from the lambda and ends this thread only; the main loop
            // goes on and can still join it.
            for (float x : out) ASSERT_TRUE(std::isfinite(x) && std::fabs(x) <= 1.0f);
            ++buffers;
        }
    });
    auto s = tone(440, 0.3, 0.01);
    for (int i = 0; i < 400; ++i) {
        // The result is ignored on purpose, since finding all voices busy is a normal outcome
        // here.
        live.play(s, on(i % 2 ? "Music" : "Master", -3.0, 0.9 + 0.001 * i));
        live.set_bus_db(music, -0.05 * i);
        live.set_bus_mute(music, i % 7 == 0);
        if (i % 50 == 0)
            live.play_music({track("a", 40, uint8_t(i)), track("b", 0)}, i % 2, {"music", "", "Music", 0, 1});
        // At i = 0 the music is started and stopped in the same pass, which tests a stop straight
        // after a start.
        if (i % 90 == 0) live.stop_music();
        if (i % 13 == 0) live.stop_voice(i % 16);
        // The pauses add up to at least 80 ms, which gives the other threads time to run between
        // the calls.
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    // The flag must be set before the join or the device loop would not end, and the join must
    // come before live and the atomics are destroyed.
    stop = true;
    device.join();
    EXPECT_GT(buffers.load(), 10);
}

}  // namespace
}  // namespace quill
