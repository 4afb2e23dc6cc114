#include "support/hooked_import.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace quill::test {

namespace {

// Forwards to the real units task list, calling a hook before each task.
class HookedUnits : public UnitTaskList {
public:
    HookedUnits(std::unique_ptr<UnitTaskList> real, std::function<void(std::size_t)> hook)
        : _real(std::move(real)), _hook(std::move(hook)) {}
    std::size_t task_count() const override { return _real->task_count(); }
    std::string describe(std::size_t i) const override { return _real->describe(i); }
    std::string run_task(std::size_t i) override {
        _hook(i);
        return _real->run_task(i);
    }
    JsonValue& man() override { return _real->man(); }

private:
    std::unique_ptr<UnitTaskList> _real;
    std::function<void(std::size_t)> _hook;
};

template <class R, class... A>
void wrap(std::function<R(A...)>& body, std::function<void()> before) {
    if (!body || !before) return;
    body = [real = body, before = std::move(before)](A... a) -> R {
        before();
        return real(std::forward<A>(a)...);
    };
}

}  // namespace

HookedImport::HookedImport(ImportStages stages) : _stages(std::move(stages)) {}

HookedImport& HookedImport::before_stage(const std::string& key, std::function<void()> hook) {
    _before_stage[key] = std::move(hook);
    return *this;
}

HookedImport& HookedImport::before_task(std::function<void(std::size_t)> hook) {
    _before_task = std::move(hook);
    return *this;
}

HookedImport& HookedImport::stop_in_stage(const std::string& key) {
    return before_stage(key, [this] { stop(); });
}

HookedImport& HookedImport::stop_at_task(std::size_t task) {
    return before_task([this, task](std::size_t i) {
        if (i == task) stop();
    });
}

void HookedImport::stop() {
    if (_running) _running->cancel();
}

ImportStages HookedImport::hooked() {
    ImportStages s = _stages;
    auto hook = [this](const char* key) -> std::function<void()> {
        auto it = _before_stage.find(key);
        return it == _before_stage.end() ? std::function<void()>() : it->second;
    };
    wrap(s.iso, hook("iso"));
    wrap(s.rules, hook("rules"));
    wrap(s.base, hook("base"));
    wrap(s.units, hook("units"));
    wrap(s.terrain, hook("terrain"));
    wrap(s.sounds, hook("sounds"));
    wrap(s.ai, hook("ai"));
    if (s.units) {
        s.units = [this, real = s.units](const ImportStages::Context& ctx, const JsonValue& rules,
                                         const JsonValue& graphics,
                                         std::string& error) -> std::unique_ptr<UnitTaskList> {
            std::unique_ptr<UnitTaskList> list = real(ctx, rules, graphics, error);
            if (!list) return nullptr;
            return std::make_unique<HookedUnits>(std::move(list), [this](std::size_t i) {
                _first_task = std::min(_first_task, i);
                if (_before_task) _before_task(i);
            });
        };
    }
    return s;
}

Importer::Snapshot HookedImport::run(const std::filesystem::path& game) {
    _first_task = SIZE_MAX;
    Importer imp(hooked());
    _running = &imp;
    imp.start(game.string());
    imp.wait();
    _running = nullptr;
    return imp.snapshot();
}

}  // namespace quill::test
