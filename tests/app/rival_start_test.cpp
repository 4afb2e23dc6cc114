#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/json.h"
#include "quillmarsh_run.h"
#include "support/rival_doc.h"

namespace quill {
namespace {

namespace fs = std::filesystem;
using test::QuillmarshRun;
using test::RivalDoc;

// A new game of the sample copy against one or four computer players, on the
// built-in plan or the sample copy's scripts, checked from the saved
// document alone, and saved, loaded and saved again.
TEST_F(QuillmarshRun, RivalsStartFarApartWithTheirTownsAndSaveBackToThemselves) {
    struct Case {
        const char* map_size;
        int rivals;
        int seed;
        double apart;  // least distance between two bases, of the map's size
        bool scripts;
    };
    for (const Case& c : {Case{"tiny", 1, 5, 0.38, false}, Case{"giant", 4, 9, 0.26, true}}) {
        SCOPED_TRACE(c.rivals);
        settings(std::string("map_size=\"") + c.map_size + "\"\nai_count=" + std::to_string(c.rivals) +
                 "\nrival_scripts=" + (c.scripts ? "true" : "false") + "\n");
        const fs::path a = dir / "a.json", b = dir / "b.json";
        ASSERT_EQ(run("--scene main --seed " + std::to_string(c.seed) + " --fixed-dt 0.05 --size 160x120 " +
                      script("wait 0.5\nsnapshot " + a.string() + "\nload " + a.string() + "\nsnapshot " + b.string() +
                             "\n")),
                  0)
            << err();
        const auto first = Json::read_file(a), second = Json::read_file(b);
        ASSERT_TRUE(first && second);
        EXPECT_EQ(Json::get_string(*first, "opponent", ""), "rival");
        const RivalDoc doc(*first);
        ASSERT_EQ(doc.rivals().size(), size_t(c.rivals));
        EXPECT_GE(doc.closest_bases(), c.apart * doc.size());
        for (const JsonValue* r : doc.rivals()) {
            const int seat = RivalDoc::seat(*r);
            SCOPED_TRACE(seat);
            if (c.scripts) {
                EXPECT_GE(Json::get_int((*r)["ai"], "rules", 0), 100);
            } else {
                EXPECT_EQ((*r)["ai"], JsonValue::object());
            }
            const RivalDoc::Cell base = RivalDoc::base(*r);
            ASSERT_EQ(doc.buildings(seat, "tc"), (std::vector{RivalDoc::Cell{base.x - 2, base.y - 2}}));
            EXPECT_EQ(doc.units(seat, "villager"), 6);
            EXPECT_EQ(doc.units(seat, "74", "guard"), 2);
            EXPECT_EQ(RivalDoc::unexplained(*r), 0);
        }
        EXPECT_EQ((*first)["rivals"], (*second)["rivals"]);
    }
}

}  // namespace
}  // namespace quill
