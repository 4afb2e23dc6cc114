#pragma once
// A computer player that clocks its own tick, for the benchmarks that need
// each rival's share of a match step.
#include <vector>

#include "ai/rival.h"
#include "bench_timing.h"

namespace quill::bench {

class TimedRival : public Rival {
public:
    using Rival::Rival;
    // Where each tick's time goes, in microseconds; none while null.
    static inline std::vector<double>* times = nullptr;

    void tick(double dt) override {
        const auto t = Clock::now();
        Rival::tick(dt);
        if (times) times->push_back(micros_since(t));
    }
};

}  // namespace quill::bench
