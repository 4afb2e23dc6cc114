#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "engine/json.h"
#include "importer/import_stage.h"
#include "importer/unit_task_list.h"
#include "importer/units_stage.h"

namespace quill::test {

// Forwards to a real units task list, calling a hook before each task (to
// stop the import there, or to see where it starts).
class HookedUnits : public UnitTaskList {
public:
    HookedUnits(std::unique_ptr<UnitTaskList> real, std::function<void(std::size_t)> hook)
        : _real(std::move(real)), _hook(std::move(hook)) {}
    std::size_t task_count() const override { return _real->task_count(); }
    std::string describe(std::size_t i) const override { return _real->describe(i); }
    Status run_task(std::size_t i) override {
        if (_hook) _hook(i);
        return _real->run_task(i);
    }
    JsonValue& man() override { return _real->man(); }

private:
    std::unique_ptr<UnitTaskList> _real;
    std::function<void(std::size_t)> _hook;
};

// The real unit extractor, its tasks run through a hook.
inline UnitsStage::Tasks hooked_extract(std::function<void(std::size_t)> hook) {
    return [hook](const ImportStage::Context& ctx, const JsonValue& rules,
                  const JsonValue& graphics) -> Result<std::unique_ptr<UnitTaskList>> {
        Result<std::unique_ptr<UnitTaskList>> real = UnitsStage::extract(ctx, rules, graphics);
        if (!real) return real.failure();
        return std::unique_ptr<UnitTaskList>(std::make_unique<HookedUnits>(std::move(*real), hook));
    };
}

// A stage with the key, label and weight of another and a body of the test's own.
class StandIn : public ImportStage {
public:
    using Body = std::function<Status(const Context&)>;
    StandIn(const ImportStage& like, Body body)
        : _key(like.key()), _label(like.label()), _weight(like.weight()), _disc_only(like.disc_only()),
          _body(std::move(body)) {}
    const char* key() const override { return _key; }
    const char* label() const override { return _label; }
    int weight() const override { return _weight; }
    bool disc_only() const override { return _disc_only; }
    Status run(const Context& ctx) override { return _body(ctx); }

private:
    const char* _key;
    const char* _label;
    int _weight;
    bool _disc_only;
    Body _body;
};

// Every "file" a catalogue names, wherever it sits.
inline void catalogue_files(const JsonValue& v, std::set<std::string>& out) {
    if (v.is_object()) {
        for (const auto& [key, item] : v.items()) {
            if (key == "file" && item.is_string()) out.insert(item.get<std::string>());
            else catalogue_files(item, out);
        }
    } else if (v.is_array()) {
        for (const JsonValue& item : v) catalogue_files(item, out);
    }
}

}  // namespace quill::test
