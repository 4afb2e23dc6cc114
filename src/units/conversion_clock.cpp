/*
 * Decides over time whether a conversion takes, and works out the faith rate and the rest that
 * follows; advance() keeps its state in t and roll, so one object serves one chant and needs
 * reset() before the next.
 */
#include "units/conversion_clock.h"

#include <algorithm>
#include <cmath>

#include "core/rules.h"
#include "engine/rng.h"

namespace quill {

bool ConversionClock::advance(double dt, bool faith, Rng& rng) {
    if (!(dt > 0.0)) return false;
    const double slow = faith ? SLOW_FAITH : 1.0;
    const double step = dt * Rules::GAME_SPEED;
    t += step;
    if (t >= MAX * slow) return true;
    if (t < MIN * slow) return false;
    roll += step;
    // A step of 2.5 clock seconds past MIN rolls twice and leaves 0.5 for the next call.
    while (roll >= 1.0) {
        roll -= 1.0;
        if (rng.randf() < CHANCE) return true;
    }
    return false;
}

double ConversionClock::progress(bool faith) const {
    const double p = t / (MAX * (faith ? SLOW_FAITH : 1.0));
    return std::isfinite(p) ? std::clamp(p, 0.0, 1.0) : 0.0;
}

double ConversionClock::faith_rate(double slot_rate, int civ) {
    if (slot_rate > 0.0 && std::isfinite(slot_rate)) return slot_rate;
    return civ == 14 || civ == 16 || civ == 17 ? RATE_FAST : RATE_DEFAULT;
}

double ConversionClock::recharge_time(double rate) {
    if (!(rate > 0.0) || !std::isfinite(rate)) rate = RATE_DEFAULT;
    return FAITH_FULL / rate / Rules::GAME_SPEED;
}

}  // namespace quill
