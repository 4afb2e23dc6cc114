#include "engine/sdl/sdl_clipboard.h"

#include <SDL.h>

#include <string>

namespace quill {

bool SdlClipboard::set_text(std::string_view text) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
    const std::string copy(text);  // SDL wants a terminated string
    return SDL_SetClipboardText(copy.c_str()) == 0;
}

}  // namespace quill
