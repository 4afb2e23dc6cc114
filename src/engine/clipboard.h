#pragma once
#include <string_view>

namespace quill {

// The system clipboard. The platform installs one while it runs; without
// one (tests, headless tools) nothing can be copied.
class Clipboard {
public:
    virtual ~Clipboard() = default;
    // False when the text could not be placed on the clipboard.
    virtual bool set_text(std::string_view text) = 0;

    static Clipboard* current();
    static void set_current(Clipboard* clipboard);
};

}  // namespace quill
