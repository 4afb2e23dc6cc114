#include <gtest/gtest.h>

#include <set>
#include <string_view>

#include "engine/sdl/sdl_font_source.h"
#include "engine/utf8.h"
#include "lang/lang_es.h"
#include "lang/lang_es_chatter.h"
#include "lang/lang_pt.h"
#include "lang/lang_pt_chatter.h"

namespace quill {
namespace {

// Every letter of the Spanish and Portuguese texts is drawn by the menu font
// itself: none comes out as a missing glyph or in the fallback's other style.
TEST(TranslatedLetters, TheMenuFontHasEveryOne) {
    std::set<char32_t> letters;
    auto add = [&](std::string_view text) {
        for (std::size_t pos = 0; pos < text.size();) {
            const char32_t cp = Utf8::decode_next(text, pos);
            if (cp >= 0x80) letters.insert(cp);
        }
    };
    for (const auto& ui : {LangEs::UI, LangPt::UI}) {
        for (const auto& [english, text] : ui) add(text);
    }
    for (const auto& civs : {LangEs::CIV_TEXT, LangPt::CIV_TEXT}) {
        for (const auto& [civ, text] : civs) add(text);
    }
    for (const auto& table : {LangEsChatter::LINES.categories(), LangPtChatter::LINES.categories()}) {
        for (const auto& [category, lines] : table) {
            for (std::string_view l : lines) add(l);
        }
    }
    ASSERT_TRUE(letters.contains(U'\u00f1'));  // the tables were read
    auto fonts = SdlFontSource::create(std::filesystem::path(QUILL_BINARY_DIR) / "assets" / "fonts");
    ASSERT_TRUE(fonts) << fonts.error();
    for (char32_t cp : letters) {
        EXPECT_TRUE((*fonts)->main_has_glyph(cp, 40)) << "U+" << std::hex << std::uppercase << unsigned(cp);
    }
}

}  // namespace
}  // namespace quill
