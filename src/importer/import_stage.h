#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "engine/json.h"
#include "engine/result.h"
#include "importer/unit_task_list.h"

namespace quill {

// One stage of the import as the driver runs it: a key recorded in
// progress.json, a label shown to the player, a weight in the progress bar
// and a body. The driver owns ordering, progress, pause, stop and resume and
// hands each body the services below; a body reads the player's files,
// writes its own sheets and media, and has its records written whole
// through the context.
class ImportStage {
public:
    struct Context {
        std::filesystem::path root;   // the game root (the staging folder for a disc import)
        std::filesystem::path store;  // the data store folder
        std::filesystem::path iso_path;
        // Sets the detail text; also a checkpoint that holds a pause.
        std::function<void(const std::string&)> progress;
        // Sets the stage fraction (0..1); a checkpoint whose answer is false
        // once a stop was asked for.
        std::function<bool(double)> step;
        // Writes a record of the store whole: to its name + ".part", then renamed.
        std::function<Status(std::string_view rel, const JsonValue& value)> write_record;
        // Runs the tasks from where an interrupted run saved them, saving the
        // output record and the progress every few tasks; ends unsuccessfully
        // on a stop.
        std::function<Status(UnitTaskList& tasks)> run_tasks;

        void report(const std::string& text) const {
            if (progress) progress(text);
        }
    };

    virtual ~ImportStage() = default;

    virtual const char* key() const = 0;
    virtual const char* label() const = 0;
    virtual int weight() const = 0;
    // Runs only in a disc import, first; the driver then checks that the
    // staging folder holds every required file.
    virtual bool disc_only() const { return false; }

    // A failure carries the message the player sees. A stage that ends
    // because a stop was asked for may fail with any message: the driver
    // sees the stop and does not show it.
    virtual Status run(const Context& ctx) = 0;

    // One of the tables the rules stage wrote (data/rules.json or
    // data/graphics.json) read back, an object.
    static Result<JsonValue> read_table(const Context& ctx, std::string_view rel);
};

}  // namespace quill
