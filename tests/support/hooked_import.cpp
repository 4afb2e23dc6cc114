/*
 * Runs a real import with a test's hooks slipped in. Each run wraps the stages in HookedStage
 * objects, builds an Importer on them, starts it and waits for its end. The wrappers replace the
 * context's callbacks, so hooks fire from within the stage's own work, and a hook that calls stop
 * reaches the Importer through the pointer kept for the length of the run.
 */
#include "support/hooked_import.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace quill::test {

namespace {

// Forwards to the stage's own task list, calling a hook before each task.
class HookedTasks : public UnitTaskList {
public:
    // Keeps references to the list and the hook, so it must not outlive the run_tasks call that
    // creates it on its stack.
    HookedTasks(UnitTaskList& real, const std::function<void(std::size_t)>& hook) : _real(real), _hook(hook) {}
    std::size_t task_count() const override { return _real.task_count(); }
    std::string describe(std::size_t i) const override { return _real.describe(i); }
    Status run_task(std::size_t i) override {
        // The hook can't skip the task: even if it asks for a stop, this task is still handed to
        // the real list.
        _hook(i);
        return _real.run_task(i);
    }
    JsonValue& man() override { return _real.man(); }

private:
    UnitTaskList& _real;
    const std::function<void(std::size_t)>& _hook;
};

// A stage of the table with the hook run as its body begins and the task
// hook put into the tasks it hands the driver.
class HookedStage : public ImportStage {
public:
    HookedStage(std::shared_ptr<ImportStage> real, std::function<void()> before, std::function<void(std::size_t)> task,
                std::function<void(const std::string&, double)> step)
        : _real(std::move(real)), _before(std::move(before)), _task(std::move(task)), _step(std::move(step)) {}

    const char* key() const override { return _real->key(); }
    const char* label() const override { return _real->label(); }
    int weight() const override { return _real->weight(); }
    bool disc_only() const override { return _real->disc_only(); }
    Status run(const Context& ctx) override {
        if (_before) _before();
        // The context is copied so that its two callbacks can be replaced; everything else reaches
        // the real stage as it came. The original callbacks are captured by value and called after
        // the hooks.
        Context own = ctx;
        own.run_tasks = [this, real = ctx.run_tasks](UnitTaskList& tasks) {
            HookedTasks hooked(tasks, _task);
            return real(hooked);
        };
        // Without a step hook the driver's own callback stays in place, unwrapped.
        if (_step) {
            own.step = [this, real = ctx.step](double fraction) {
                _step(_real->key(), fraction);
                return real(fraction);
            };
        }
        return _real->run(own);
    }

private:
    std::shared_ptr<ImportStage> _real;
    std::function<void()> _before;
    std::function<void(std::size_t)> _task;
    std::function<void(const std::string&, double)> _step;
};

}  // namespace

HookedImport::HookedImport(ImportStages stages) : _stages(std::move(stages)) {}

HookedImport& HookedImport::before_stage(const std::string& key, std::function<void()> hook) {
    // One hook per stage: a second for the same key replaces the first, including one set by
    // stop_in_stage.
    _before_stage[key] = std::move(hook);
    return *this;
}

HookedImport& HookedImport::before_task(std::function<void(std::size_t)> hook) {
    _before_task = std::move(hook);
    return *this;
}

HookedImport& HookedImport::on_step(std::function<void(const std::string&, double)> hook) {
    _on_step = std::move(hook);
    return *this;
}

HookedImport& HookedImport::stop_in_stage(const std::string& key) {
    return before_stage(key, [this] { stop(); });
}

// Takes the single task hook slot, so it and before_task replace each other. The match is exact: a
// run that never reaches this number is not stopped here.
HookedImport& HookedImport::stop_at_task(std::size_t task) {
    return before_task([this, task](std::size_t i) {
        if (i == task) stop();
    });
}

void HookedImport::stop() {
    // Null outside a run, when stopping does nothing.
    if (_running) _running->cancel();
}

ImportStages HookedImport::hooked() {
    std::vector<std::shared_ptr<ImportStage>> stages;
    for (const std::shared_ptr<ImportStage>& s : _stages.all()) {
        auto it = _before_stage.find(s->key());
        // A stage without a hook gets an empty function, which HookedStage tests before calling.
        std::function<void()> before = it == _before_stage.end() ? std::function<void()>() : it->second;
        stages.push_back(std::make_shared<HookedStage>(
            s, std::move(before),
            [this](std::size_t i) {
                // Noted before the test's hook runs, so it holds even if that hook stops the
                // import. Starting from SIZE_MAX, tasks 5, 6 and 7 leave 5.
                _first_task = std::min(_first_task, i);
                if (_before_task) _before_task(i);
            },
            _on_step));
    }
    return ImportStages(std::move(stages));
}

Importer::Snapshot HookedImport::run(const std::filesystem::path& game) { return run_with(game, false); }

Importer::Snapshot HookedImport::run_iso(const std::filesystem::path& disc) { return run_with(disc, true); }

Importer::Snapshot HookedImport::run_with(const std::filesystem::path& source, bool disc) {
    // Reset for each run, so a resumed import reports where it picked up and not where the earlier
    // one began.
    _first_task = SIZE_MAX;
    Importer imp(hooked());
    // Set before the start because a hook may fire as soon as the import begins, and cleared after
    // the wait because the Importer is local to this call.
    _running = &imp;
    if (disc) {
        imp.start_iso(source.string());
    } else {
        imp.start(source.string());
    }
    imp.wait();
    _running = nullptr;
    return imp.snapshot();
}

}  // namespace quill::test
