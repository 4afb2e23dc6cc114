#pragma once
#include "engine/clipboard.h"

namespace quill {

// The clipboard of SDL's video subsystem; needs SDL's video to be running.
class SdlClipboard : public Clipboard {
public:
    bool set_text(std::string_view text) override;
};

}  // namespace quill
