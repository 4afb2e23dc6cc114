#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/result.h"

namespace quill {

// Runs independent pieces of one import step (the sheets of a unit, the
// villager sheets of the base stage) side by side on a few short-lived
// threads, and returns only when all have ended. PNG encoding is most of
// the sprite stages' time and each sheet is encoded on its own, so this is
// where the cores help; the step itself stays one call on the import's
// worker, so pause, stop and resume see no difference.
//
// A job reports failure through its Status; one that throws is reported
// as failed with the exception's text, never lets the exception cross a
// thread. Each job has a weight (the pixels it will hold); jobs start in
// order and only while the weights in flight stay within the budget (a job
// over the budget runs alone), so side by side never means more memory
// than one large sheet at a time would allow.
class ParallelJobs {
public:
    using Job = std::function<Status()>;

    static constexpr int64_t DEFAULT_BUDGET = int64_t{1} << 26;

    // The outcomes by job index. Weights may be empty (all 0). max_threads 0
    // takes the machine's core count.
    static std::vector<Status> run(const std::vector<Job>& jobs, const std::vector<int64_t>& weights = {},
                                   int64_t budget = DEFAULT_BUDGET, unsigned max_threads = 0);
};

}  // namespace quill
