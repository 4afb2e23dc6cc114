#pragma once
#include "engine/rect2.h"

namespace quill {

// What a text field asks of the platform: raise the text input (the
// on-screen keyboard on a phone, an input method on a desktop) while it is
// being edited, near the field's screen rectangle, and drop it afterwards.
// The backend implements it and installs itself for its run; headless
// tests install a recorder or none.
class TextInputHost {
public:
    virtual ~TextInputHost() = default;
    virtual void start_text_input(Rect2 screen_area) = 0;
    virtual void stop_text_input() = 0;

    // Null when no backend runs.
    static TextInputHost* current() { return _current; }
    static void set_current(TextInputHost* host) { _current = host; }

private:
    static inline TextInputHost* _current = nullptr;
};

}  // namespace quill
