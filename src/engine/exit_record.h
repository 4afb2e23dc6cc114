#pragma once
#include <cstdint>
#include <string>

namespace quill {

// How a run of the app ended: a reason code of the exit history's table,
// when (milliseconds since the Unix epoch) and a description. Reason 0 is
// the empty record.
struct ExitRecord {
    int reason = 0;
    int64_t time_ms = 0;
    std::string text;

    bool empty() const { return reason == 0; }
};

}  // namespace quill
