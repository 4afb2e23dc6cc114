#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/json.h"
#include "importer/unit_task_list.h"

namespace quill {

// The bodies of the import stages. The driver owns ordering, progress,
// pause, stop, resume and every file of the store that must be whole; a body
// only computes its stage's record (or writes its own sheets and media) and
// reports progress through the context. Kept as plain functions so tests run
// the driver on stages of their own.
struct ImportStages {
    struct Context {
        std::filesystem::path root;   // the game root (the staging folder for a disc import)
        std::filesystem::path store;  // the data store folder
        std::filesystem::path iso_path;
        // Sets the detail text; also a checkpoint that holds a pause.
        std::function<void(const std::string&)> progress;
        // Sets the stage fraction (0..1); a checkpoint whose answer is false
        // once a stop was asked for.
        std::function<bool(double)> step;
    };

    // `error` empty means success.
    struct Result {
        JsonValue value;
        std::string error;
    };
    struct Count {
        int count = 0;
        std::string error;
    };

    // Copies the needed files of the disc into ctx.root.
    std::function<std::string(const Context&)> iso;
    // The rules file read into its raw record (no names yet).
    std::function<Result(const Context&)> rules_record;
    // {"rules": ..., "graphics": ...}
    std::function<Result(const Context&)> rules;
    // The manifest record; the body writes its own sheets.
    std::function<Result(const Context&)> base;
    std::function<std::unique_ptr<UnitTaskList>(const Context&, const JsonValue& rules,
                                                const JsonValue& graphics, std::string& error)>
        units;
    // The terrain record; the body writes its own sheets.
    std::function<Result(const Context&, const JsonValue& rules)> terrain;
    // Number of sound files written.
    std::function<Count(const Context&, const JsonValue& rules_record)> sounds;
    // Number of rule scripts written.
    std::function<Count(const Context&)> ai;

    // The stages this build carries, and a clear refusal for the ones whose
    // readers it does not carry yet.
    static ImportStages standard();
};

}  // namespace quill
