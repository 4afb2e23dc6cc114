/*
 * Starts the built game anew for each script and checks what its dialogs did to the match through
 * the snapshot written at the end. The setup takes a fresh match, edits its JSON to add buildings
 * and food, and stores it as a save that the tests load first. Their results are compared with a
 * snapshot of that save merely loaded, or with the number of houses it is known to hold.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/format.h"
#include "engine/json.h"
#include "quillmarsh_run.h"

namespace quill {
namespace {

namespace fs = std::filesystem;
using test::QuillmarshRun;

// The match's dialogs and pages, driven through the interface of a tiny
// match of the sample copy that has a finished market and house.
class MatchDialogs : public QuillmarshRun {
protected:
    void SetUp() override {
        settings("map_size=\"tiny\"\n");
        std::optional<JsonValue> start = play("");
        ASSERT_TRUE(start);
        JsonValue doc = *start;
        // The origins must agree with the cells the tests tap: 52 56 lies on the market at 50 54,
        // and 53 61 on the house at 52 60.
        doc["buildings"].push_back(
            Json::parse(R"({"k": "market", "o": [50, 54], "done": true, "hp": 2100.0})").value());
        doc["buildings"].push_back(Json::parse(R"({"k": "house", "o": [52, 60], "done": true, "hp": 550.0})").value());
        // Gives enough food for a sale of 100.
        doc["stock"]["food"] = 400;
        save = dir / "market.json";
        std::ofstream(save) << doc.dump();
        // The baseline also passes through loading, so differences found later come from the
        // dialogs and not from reading the save.
        base = play("load " + save.string() + "\n");
        ASSERT_TRUE(base);
    }

    std::optional<JsonValue> play(const std::string& lines) {
        const fs::path snap = dir / "snap.json";
        // Keeps a snapshot of an earlier run from passing as this one's.
        fs::remove(snap);
        const int status = run("--scene main --seed 7 --fixed-dt 0.1 --size 1280x720 " +
                               script(lines + "snapshot " + snap.string() + "\n"));
        EXPECT_EQ(status, 0) << err();
        if (status != 0) return std::nullopt;
        return Json::read_file(snap);
    }
    // The centre of the first control showing the text, from a dump.
    static std::optional<std::string> tap_on(const JsonValue& dump, const std::string& text) {
        for (const JsonValue& c : *Json::get_array(dump, "controls")) {
            // The whole text must match, so a button offering another price is not tapped.
            if (Json::get_string(c, "text", "") != text || Json::get_bool(c, "covered", false)) continue;
            const JsonValue& r = c["rect"];
            return Format::of("tap %d %d\n", int(r[0].get<int64_t>() + r[2].get<int64_t>() / 2),
                              int(r[1].get<int64_t>() + r[3].get<int64_t>() / 2));
        }
        return std::nullopt;
    }
    // Yields -1 when the stock or the resource is missing.
    static int64_t stock(const JsonValue& doc, const char* res) {
        const JsonValue* s = Json::get_object(doc, "stock");
        return s ? Json::get_int(*s, res, -1) : -1;
    }
    static int count(const JsonValue& doc, const char* kind) {
        int n = 0;
        for (const JsonValue& r : *Json::get_array(doc, "buildings")) n += Json::get_string(r, "k", "") == kind ? 1 : 0;
        return n;
    }

    fs::path save;
    std::optional<JsonValue> base;
};

TEST_F(MatchDialogs, TheMarketSellsAHundredFoodForSeventyGoldAtEqualPrices) {
    const std::string open = "load " + save.string() + "\ntapcell 52 56\nexpect Market\npress Trade\n";
    const fs::path shown = dir / "market_dump.json";
    // The first run only finds out where the sell button is; the second repeats the same opening
    // lines and taps there.
    ASSERT_TRUE(play(open + "expect Close\ndump " + shown.string() + "\n"));
    const std::optional<JsonValue> dump = Json::read_file(shown);
    ASSERT_TRUE(dump) << err();
    // The label carries the price, so finding the button already checks the offer of 70 gold, and
    // the stocks below check the trade itself.
    const std::optional<std::string> sell = tap_on(*dump, "Sell 100\nget 70 gold");
    ASSERT_TRUE(sell) << dump->dump();
    const std::optional<JsonValue> after = play(open + *sell + "wait 0.2\npress Close\n");
    ASSERT_TRUE(after);
    EXPECT_EQ(stock(*after, "food"), stock(*base, "food") - 100);
    EXPECT_EQ(stock(*after, "gold"), stock(*base, "gold") + 70);
}

// The back key answers the deconstruction question as "No"; "Yes" takes the house down.
TEST_F(MatchDialogs, TheBackKeyDeclinesTheDeconstructionQuestion) {
    // The house added by the setup is the only one expected, so the count is 1 after a refusal and
    // 0 after consent.
    const struct {
        const char* answer;
        int houses;
    } cases[] = {{"key back\n", 1}, {"press No\n", 1}, {"press Yes, deconstruct\n", 0}};
    for (const auto& c : cases) {
        // Each answer gets its own run from the same save, so a house taken down in one case
        // cannot affect another. The expect line makes sure the question is open before the answer
        // is sent.
        const std::optional<JsonValue> after = play(
            "load " + save.string() + "\ntapcell 53 61\nexpect House\npress Deconstruct\nexpect Are you sure?\n" +
            c.answer + "wait 0.2\n");
        ASSERT_TRUE(after) << c.answer;
        EXPECT_EQ(count(*after, "house"), c.houses) << c.answer;
    }
}

}  // namespace
}  // namespace quill
