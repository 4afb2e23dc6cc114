#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "importer/import_stages.h"
#include "importer/importer.h"

namespace quill::test {

// The import run in this process with hooks: one that runs as a stage's
// body begins, one before each task of a stage that runs tasks (the units
// stage). A hook may stop the run (the stage it sits in ends, then the run
// halts at the next checkpoint), so a test can interrupt an import at a
// chosen place and then resume it. Stages are the build's own unless a
// test hands in others.
class HookedImport {
public:
    explicit HookedImport(ImportStages stages = ImportStages::standard());

    // `key` as a stage's key ("rules", "base", "units", "terrain", "sounds", "ai", "iso").
    HookedImport& before_stage(const std::string& key, std::function<void()> hook);
    HookedImport& before_task(std::function<void(std::size_t)> hook);
    // Runs as a stage reports its fraction done (the disc stage after every
    // copied block), before the driver's checkpoint.
    HookedImport& on_step(std::function<void(const std::string& key, double fraction)> hook);
    HookedImport& stop_in_stage(const std::string& key);
    HookedImport& stop_at_task(std::size_t task);

    // Asks the run under way to stop; for hooks.
    void stop();

    // Imports `game` into the store of the private root set now, to the end.
    Importer::Snapshot run(const std::filesystem::path& game);
    // The same from a disc image or unpacked disc.
    Importer::Snapshot run_iso(const std::filesystem::path& disc);
    // The first task the last run reached, SIZE_MAX when none.
    std::size_t first_task() const { return _first_task; }

private:
    // The table with every stage wrapped in the hooks.
    ImportStages hooked();
    Importer::Snapshot run_with(const std::filesystem::path& source, bool disc);

    ImportStages _stages;
    std::map<std::string, std::function<void()>> _before_stage;
    std::function<void(std::size_t)> _before_task;
    std::function<void(const std::string&, double)> _on_step;
    Importer* _running = nullptr;
    std::size_t _first_task = SIZE_MAX;
};

}  // namespace quill::test
