#pragma once
#include "lang/lang_chatter.h"

namespace quill {

// The Spanish speech-bubble lines, by the category of the English ones.
class LangEsChatter {
public:
    static const LangChatter LINES;
};

}  // namespace quill
