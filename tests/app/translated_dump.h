#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "engine/json.h"

namespace quill::test {

// The English texts a language's table translates, to what it shows instead.
using TranslatedTexts = std::map<std::string, std::string_view, std::less<>>;

// A page dumped in that language shows none of those English texts and no
// text wider than its control.
inline void expect_translated_dump(const std::filesystem::path& dump, const TranslatedTexts& table) {
    SCOPED_TRACE(dump.filename().string());
    const auto doc = Json::read_file(dump);
    ASSERT_TRUE(doc);
    int shown = 0;
    for (const JsonValue& row : (*doc)["controls"]) {
        const std::string text = Json::get_string(row, "text", "");
        if (Json::get_string(row, "kind", "") == "line_edit" || text.empty()) continue;
        ++shown;
        auto it = table.find(text);
        EXPECT_TRUE(it == table.end() || it->second == text) << "shown in English: " << text;
        EXPECT_FALSE(Json::get_bool(row, "overflows", false)) << "wider than its control: " << text;
    }
    EXPECT_GT(shown, 1);
}

}  // namespace quill::test
