#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "support/temp_dir.h"

namespace quill {
namespace {

namespace fs = std::filesystem;

fs::path store() { return fs::path(QUILL_BINARY_DIR) / "assets" / "stc"; }

// The real binary in a match, headless, its sound captured by SDL's disk
// driver as raw float stereo.
class AudioMixRun : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(store() / "music" / "m1.mp3")) GTEST_SKIP() << "this build carries no packed store";
        fs::create_directories(dir / "home");
        std::ofstream(dir / "home" / "game.cfg") << "[game]\nmap_size=\"tiny\"\n";
    }

    // The loudest value of the mix written during the run; -1 when the run failed or wrote nothing.
    float loudest_mix() {
        const fs::path raw = dir / "mix.raw";
        const std::string cmd = "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE='" + raw.string() + "' '" + QUILL_BINARY_DIR +
                                "/quillmarsh' --headless --home '" + (dir / "home").string() +
                                "' --scene main --seed 3 --fixed-dt 0.05 --frames 40 --size 320x180 >'" +
                                (dir / "out.txt").string() + "' 2>'" + (dir / "err.txt").string() + "'";
        const int raw_status = std::system(cmd.c_str());
        if (!WIFEXITED(raw_status) || WEXITSTATUS(raw_status) != 0) return -1;
        std::ifstream in(raw, std::ios::binary);
        std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
        frames = bytes.size() / 8;
        if (frames == 0) return -1;
        float peak = 0;
        for (std::size_t i = 0; i + 4 <= bytes.size(); i += 4) {
            float x;
            std::memcpy(&x, bytes.data() + i, 4);
            if (!std::isfinite(x)) return 2;
            peak = std::max(peak, std::fabs(x));
        }
        return peak;
    }
    std::string err() {
        std::ifstream in(dir / "err.txt");
        return {std::istreambuf_iterator<char>(in), {}};
    }

    // A folder of its own: runs of other builds on the machine share /tmp.
    test::TempDir tmp;
    fs::path dir = tmp.path();
    std::size_t frames = 0;
};

TEST_F(AudioMixRun, AMatchPlaysTheStoreMusic) {
    const float peak = loudest_mix();
    EXPECT_GT(peak, 0.02f) << err();
    EXPECT_LE(peak, 1.0f);
    EXPECT_GT(frames, 4410u) << "at least a tenth of a second was mixed";
    EXPECT_EQ(err().find("[audio]"), std::string::npos) << err();
}

TEST_F(AudioMixRun, MasterAtZeroIsSilent) {
    std::ofstream(dir / "home" / "sound.cfg") << "[volume]\nMaster=0\nMusic=1\n";
    EXPECT_EQ(loudest_mix(), 0.0f) << err();
    EXPECT_GT(frames, 4410u);
}

}  // namespace
}  // namespace quill
