#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/control.h"
#include "engine/image.h"
#include "engine/texture.h"

namespace quill {

// The small flag beside every nickname online: cut from the packaged atlas
// (assets/flags.png with its index flags.json) by the server's two-letter
// country code, or the generated skull-and-crossbones for "pirate". Loaded
// once, on first use; each code's picture is cut once and handed out again.
class Flags {
public:
    static constexpr int PIRATE_W = 96;
    static constexpr int PIRATE_H = 72;
    static constexpr int DEFAULT_CW = 48;
    static constexpr int DEFAULT_CH = 36;
    static constexpr int MAX_CODES = 1024;

    static std::shared_ptr<Texture> icon(std::string_view code);
    // A row element: `height` high, four thirds as wide, the flag stretched
    // to fill it, centred in its row, touches passing through.
    static std::unique_ptr<Control> rect(std::string_view code, float height);

    static Image pirate();

    // The folder holding flags.png and flags.json; the assets folder beside
    // the executable unless set. Setting it forgets what was loaded.
    static void set_folder(std::filesystem::path folder);
};

}  // namespace quill
