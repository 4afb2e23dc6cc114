#pragma once
#include "lang/lang_chatter.h"

namespace quill {

// The Portuguese speech-bubble lines, by the category of the English ones.
class LangPtChatter {
public:
    static const LangChatter LINES;
};

}  // namespace quill
