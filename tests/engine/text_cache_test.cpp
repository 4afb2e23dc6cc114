/*
 * Tests the cache of rendered text lines with a fake font that counts its work, so a cache hit
 * shows as a count that doesn't move. Lines are looked up by everything that affects their
 * picture, and end_frame ages the entries that were not asked for. The remaining tests cover
 * wrapping, the size estimates used while there is no font, and a text item that lays itself out
 * again once its cache gains one.
 */
#include "engine/text_cache.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/text_item.h"
#include "fake_font_source.h"

namespace quill {
namespace {

TEST(TextCache, RendersEachKeyOnceAndEvictsIdleEntries) {
    test::FakeFontSource font;
    TextCache cache(&font);
    auto a = cache.line("Gold", 16, FontStyle::Regular, {1, 1, 0, 1});
    auto b = cache.line("Gold", 16, FontStyle::Regular, {1, 1, 0, 1});
    ASSERT_TRUE(a);
    EXPECT_EQ(a, b);
    EXPECT_EQ(font.renders, 1);
    // Each part of the key makes a different picture.
    cache.line("Gold", 17, FontStyle::Regular, {1, 1, 0, 1});
    cache.line("Gold", 16, FontStyle::Bold, {1, 1, 0, 1});
    cache.line("Gold", 16, FontStyle::Regular, {1, 0, 0, 1});
    cache.line("Gold", 16, FontStyle::Regular, {1, 1, 0, 1}, 2, {0, 0, 0, 1});
    EXPECT_EQ(font.renders, 5);
    EXPECT_EQ(cache.entry_count(), 5u);
    EXPECT_EQ(cache.line("", 16, FontStyle::Regular, {}), nullptr);

    // Sizes are cached as well: the second call doesn't reach the font.
    cache.measure("Gold", 16, FontStyle::Regular);
    cache.measure("Gold", 16, FontStyle::Regular);
    EXPECT_EQ(font.measures, 1);

    // Stone is asked for in every frame while the Gold entries sit idle past EVICT_FRAMES; the
    // extra 120 frames leave time for them to be dropped.
    for (uint64_t f = 0; f < TextCache::EVICT_FRAMES + 120; ++f) {
        cache.line("Stone", 16, FontStyle::Regular, {});  // kept warm
        cache.end_frame();
    }
    EXPECT_EQ(cache.entry_count(), 1u);
    EXPECT_EQ(a->width(), 24);  // a holder keeps its picture
    // What remains is Stone: 5 letters of 6 pixels make 30, by 16 high, at 4 bytes a pixel.
    EXPECT_EQ(cache.byte_count(), static_cast<size_t>(30 * 16 * 4));

    // Overlong text is cut at a code point, never mid-sequence.
    std::string longer(TextCache::MAX_TEXT_BYTES - 1, 'x');
    // The limit falls between the two bytes of the first added character, so the whole character
    // goes and MAX_TEXT_BYTES - 1 letters remain.
    longer += "\xC3\xA9\xC3\xA9";
    EXPECT_EQ(cache.measure(longer, 10, FontStyle::Regular).x, static_cast<int>(TextCache::MAX_TEXT_BYTES - 1) * 6);
}

TEST(TextCache, WrapsAtWordsAndNewlines) {
    test::FakeFontSource font;
    TextCache cache(&font);
    std::vector<std::string> out;
    cache.wrap("aa bb cc\n\ndd", 10, FontStyle::Regular, 30.0f, out);  // 6 px a byte
    EXPECT_EQ(out, (std::vector<std::string>{"aa bb", "cc", "", "dd"}));
    // At 72 pixels the first word is wider than the 30 allowed, yet it is kept whole on a line of
    // its own. The earlier lines in out are replaced, not added to.
    cache.wrap("tremendously big", 10, FontStyle::Regular, 30.0f, out);
    EXPECT_EQ(out, (std::vector<std::string>{"tremendously", "big"}));
    // A width of 0 turns wrapping off.
    cache.wrap("no wrap here", 10, FontStyle::Regular, 0.0f, out);
    EXPECT_EQ(out, (std::vector<std::string>{"no wrap here"}));
}

TEST(TextCache, HeadlessEstimatesWithoutPictures) {
    TextCache cache;
    EXPECT_EQ(cache.line("abc", 20, FontStyle::Regular, {}), nullptr);
    // The estimate is 10 pixels a code point at size 20, and the two-byte character counts once.
    EXPECT_EQ(cache.measure("h\xC3\xA9llo", 20, FontStyle::Regular).x, 50);  // five code points
    TextItem item;
    item.set_cache(&cache);
    item.set_text("two\nlines");
    item.set_size_px(20);
    EXPECT_EQ(item.line_count(), 2);
    EXPECT_EQ(item.size().y, 50.0f);

    // Gaining a font re-lays the item out with real pictures.
    test::FakeFontSource font;
    cache.set_source(&font);
    // The longer line has 5 letters of 6 pixels, and two lines of 20 make 40. This replaces the
    // estimated height of 50, and each line is rendered once.
    EXPECT_EQ(item.size(), (Vec2{30, 40}));
    EXPECT_EQ(font.renders, 2);
}

}  // namespace
}  // namespace quill
