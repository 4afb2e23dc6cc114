#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "engine/json.h"
#include "importer/unit_task_list.h"

namespace quill::test {

// Forwards to a real units task list, calling a hook before each task (to
// stop the import there, or to see where it starts).
class HookedUnits : public UnitTaskList {
public:
    HookedUnits(std::unique_ptr<UnitTaskList> real, std::function<void(std::size_t)> hook)
        : _real(std::move(real)), _hook(std::move(hook)) {}
    std::size_t task_count() const override { return _real->task_count(); }
    std::string describe(std::size_t i) const override { return _real->describe(i); }
    std::string run_task(std::size_t i) override {
        if (_hook) _hook(i);
        return _real->run_task(i);
    }
    JsonValue& man() override { return _real->man(); }

private:
    std::unique_ptr<UnitTaskList> _real;
    std::function<void(std::size_t)> _hook;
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
