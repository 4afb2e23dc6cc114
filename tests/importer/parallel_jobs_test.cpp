/*
 * Checks the job runner's two promises: outcomes come back in job order whatever the thread count,
 * and the summed weight of running jobs respects a budget. The jobs report through atomics,
 * because they may run on several threads at once.
 */
#include "importer/parallel_jobs.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

namespace quill {
namespace {

TEST(ParallelJobs, EveryJobRunsOnceAndFailuresComeBackByIndex) {
    std::atomic<int> runs[6] = {};
    std::vector<ParallelJobs::Job> jobs;
    for (int i = 0; i < 6; ++i) {
        jobs.push_back([&runs, i]() -> Status {
            ++runs[i];
            if (i == 2) return fail("two failed");
            // An exception must not escape the runner; it becomes a failed status in this job's
            // slot.
            if (i == 4) throw std::runtime_error("four threw");
            return {};
        });
    }
    for (unsigned threads : {1u, 3u, 0u}) {
        // The same jobs serve all three thread counts, so the counters start again each round.
        for (auto& r : runs) r = 0;
        const std::vector<Status> outcomes = ParallelJobs::run(jobs, {}, ParallelJobs::DEFAULT_BUDGET, threads);
        ASSERT_EQ(outcomes.size(), 6u);
        std::vector<std::string> errors;
        for (const Status& o : outcomes) errors.push_back(o ? "ok" : o.error());
        EXPECT_EQ(errors,
                  (std::vector<std::string>{"ok", "ok", "two failed", "ok", "unexpected error: four threw", "ok"}));
        for (auto& r : runs) EXPECT_EQ(r.load(), 1);
    }
    EXPECT_TRUE(ParallelJobs::run({}).empty());
}

TEST(ParallelJobs, WeightsInFlightStayWithinTheBudget) {
    std::atomic<int64_t> in_flight{0}, peak{0};
    std::vector<ParallelJobs::Job> jobs;
    const std::vector<int64_t> weights = {40, 40, 40, 150, 10, 10, 10, 10};
    for (int64_t w : weights) {
        jobs.push_back([&, w]() -> Status {
            const int64_t now = in_flight += w;
            int64_t p = peak.load();
            // A failed exchange reloads p, so the loop ends once the peak is at least now.
            while (now > p && !peak.compare_exchange_weak(p, now)) {}
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            in_flight -= w;
            return {};
        });
    }
    ParallelJobs::run(jobs, weights, 100, 8);
    // The 150 job ran alone; no other moment held more than the budget.
    EXPECT_EQ(peak.load(), 150);
    peak = 0;
    // Jobs and weights pair by index, so both lose entry 3.
    jobs.erase(jobs.begin() + 3);
    std::vector<int64_t> light = weights;
    light.erase(light.begin() + 3);
    ParallelJobs::run(jobs, light, 100, 8);
    EXPECT_LE(peak.load(), 100);
    // No remaining job weighs over 40, so 50 takes at least two at once.
    EXPECT_GE(peak.load(), 50);  // side by side, not one at a time
}

}  // namespace
}  // namespace quill
