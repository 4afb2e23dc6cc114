#pragma once
#include <cstddef>
#include <string>

#include "engine/json.h"
#include "engine/result.h"

namespace quill {

// The long units stage as the import driver sees it: a fixed list of tasks
// (the same list for the same rules table) filling one output record. The
// driver may replace the record by a saved one before the first task, which
// is how an interrupted stage continues where it stopped.
class UnitTaskList {
public:
    virtual ~UnitTaskList() = default;

    virtual std::size_t task_count() const = 0;
    virtual std::string describe(std::size_t index) const = 0;
    virtual Status run_task(std::size_t index) = 0;
    // The record that becomes units.json.
    virtual JsonValue& man() = 0;
};

}  // namespace quill
