/*
 * Shared helpers for tests that need SDL or compare pixels. A test creates the SDL scope object
 * first, asserts its ok flag, and keeps it alive longer than anything made through SDL; pixel_near
 * then compares rendered images with the colour constants.
 */
#pragma once
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/image.h"

namespace quill::test {

// SDL on its dummy drivers while a test runs: no display needed.
struct HeadlessSdl {
    HeadlessSdl() {
        // The driver names must be in place before SDL_InitSubSystem, which reads them. The final
        // 1 overrides a value already set in the environment.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ok = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    }
    ~HeadlessSdl() {
        // SDL counts subsystem starts, so each successful init needs exactly one quit. A copy
        // would quit twice, which is why copying is deleted.
        if (ok) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
    HeadlessSdl(const HeadlessSdl&) = delete;
    HeadlessSdl& operator=(const HeadlessSdl&) = delete;
    bool ok = false;
};

inline constexpr Pixel BLACK{0, 0, 0, 255};
inline constexpr Pixel RED{255, 0, 0, 255};
inline constexpr Pixel GREEN{0, 255, 0, 255};
inline constexpr Pixel BLUE{0, 0, 255, 255};

inline ::testing::AssertionResult pixel_near(const Image& img, int x, int y, Pixel want, int tolerance = 3) {
    Pixel got = img.pixel(x, y);
    // The bound is inclusive: at tolerance 3, a wanted 255 accepts 252 and rejects 251.
    auto near = [&](int a, int b) { return std::abs(a - b) <= tolerance; };
    if (near(got.r, want.r) && near(got.g, want.g) && near(got.b, want.b) && near(got.a, want.a))
        return ::testing::AssertionSuccess();
    // The int casts make the channels print as numbers instead of characters.
    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << int(got.r) << "," << int(got.g)
                                         << "," << int(got.b) << "," << int(got.a) << " not " << int(want.r) << ","
                                         << int(want.g) << "," << int(want.b) << "," << int(want.a);
}

}  // namespace quill::test
