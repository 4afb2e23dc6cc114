#include "engine/sdl/sdl_audio_device.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>
#include <vector>

#include "../audio_fixtures.h"
#include "engine/audio_mixer.h"
#include "support/temp_dir.h"

namespace quill {
namespace {

// SDL's disk driver writes what the device is given: float stereo here.
std::vector<float> read_floats(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
    std::vector<float> out(bytes.size() / 4);
    std::memcpy(out.data(), bytes.data(), out.size() * 4);
    return out;
}

TEST(SdlAudioDevice, PlaysTheMixOnTheDriverTheEnvironmentNames) {
    test::TempDir dir;
    const auto raw = dir / "mix.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);

    AudioMixer mixer(AudioMixer::DEFAULT_RATE, 4, AudioMixer::Feeding::Manual);
    auto tone = std::make_shared<const AudioSample>(
        AudioSample::from_pcm(test::sine(440, 0.4, AudioMixer::DEFAULT_RATE, 2.0), 1, AudioMixer::DEFAULT_RATE,
                              AudioMixer::DEFAULT_RATE));
    ASSERT_EQ(mixer.play(tone, {"t", "", "Master", 0.0, 1.0}), 0);
    {
        SdlAudioDevice device;
        Status opened = device.open(mixer);
        ASSERT_TRUE(opened) << opened.error();
        EXPECT_TRUE(device.is_open());
        EXPECT_EQ(device.driver(), "disk");
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        device.close();
        EXPECT_FALSE(device.is_open());
        device.close();
    }
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");

    const std::vector<float> mix = read_floats(raw);
    ASSERT_GT(mix.size(), 2u * 4410) << "at least a tenth of a second";
    EXPECT_NEAR(test::measured_hz(mix, AudioMixer::DEFAULT_RATE, 2), 440.0, 0.5);
    EXPECT_NEAR(test::peak(mix), 0.4f, 0.01f);
}

TEST(SdlAudioDevice, AnUnknownDriverFailsWithAReason) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    AudioMixer mixer(AudioMixer::DEFAULT_RATE, 4, AudioMixer::Feeding::Manual);
    SdlAudioDevice device;
    Status opened = device.open(mixer);
    unsetenv("SDL_AUDIODRIVER");
    EXPECT_FALSE(opened);
    EXPECT_FALSE(opened.error().empty());
    EXPECT_FALSE(device.is_open());
}

}  // namespace
}  // namespace quill
