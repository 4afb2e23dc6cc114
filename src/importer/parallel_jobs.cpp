/*
 * Runs a list of jobs on several threads and returns one Status per job, in the order of the list.
 * Workers take jobs strictly in turn, each waiting until the next weight fits the budget; a job
 * that throws a C++ exception yields a failed Status and the others go on.
 */
#include "importer/parallel_jobs.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>

namespace quill {

std::vector<Status> ParallelJobs::run(const std::vector<Job>& jobs, const std::vector<int64_t>& weights, int64_t budget,
                                      unsigned max_threads) {
    std::vector<Status> outcomes(jobs.size());
    auto weight = [&](std::size_t i) { return i < weights.size() ? std::max<int64_t>(weights[i], 0) : 0; };
    auto call = [&](std::size_t i) {
        try {
            outcomes[i] = jobs[i]();
        } catch (const std::exception& e) {
            outcomes[i] = fail(std::string("unexpected error: ") + e.what());
        } catch (...) {
            outcomes[i] = fail("unexpected error");
        }
    };
    const unsigned cores = max_threads > 0 ? max_threads : std::max(1u, std::thread::hardware_concurrency());
    const std::size_t threads = std::min<std::size_t>(cores, jobs.size());
    if (threads <= 1) {
        for (std::size_t i = 0; i < jobs.size(); ++i) call(i);
        return outcomes;
    }

    std::mutex m;
    std::condition_variable cv;
    std::size_t next = 0, running = 0;
    int64_t in_flight = 0;
    auto worker = [&] {
        for (;;) {
            std::size_t i = 0;
            int64_t w = 0;
            {
                std::unique_lock lock(m);
                // With budget 100 and weights 60, 50 and 30, job 0 runs alone: 60 + 50 is too
                // much, and job 2 may not overtake job 1. running == 0 lets a job heavier than the
                // whole budget start by itself, since otherwise it would wait for ever.
                cv.wait(lock,
                        [&] { return next >= jobs.size() || running == 0 || in_flight + weight(next) <= budget; });
                if (next >= jobs.size()) return;
                i = next++;
                w = weight(i);
                in_flight += w;
                ++running;
            }
            // Called outside the lock, or jobs would run one at a time. No two workers get the
            // same i, so writing outcomes needs no lock.
            call(i);
            {
                std::lock_guard lock(m);
                in_flight -= w;
                --running;
            }
            cv.notify_all();
        }
    };
    std::vector<std::thread> pool;
    for (std::size_t t = 1; t < threads; ++t) {
        try {
            pool.emplace_back(worker);
        } catch (const std::system_error&) {
            break;  // fewer helpers; the caller's thread still works through the list
        }
    }
    worker();
    for (std::thread& t : pool) t.join();
    return outcomes;
}

}  // namespace quill
