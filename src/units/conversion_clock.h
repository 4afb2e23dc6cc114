#pragma once

namespace quill {

class Rng;

// A monk's chant against one target: the clock runs at the game speed
// times game time; nothing takes before MIN, from MIN to MAX each whole
// clock second rolls CHANCE, and at MAX it always takes. Against a side
// with Faith every time is SLOW_FAITH times as long. The ring and the
// selection card both read progress(), so they agree.
class ConversionClock {
public:
    static constexpr double MIN = 4.0;
    static constexpr double MAX = 10.0;
    static constexpr double CHANCE = 0.28;
    static constexpr double SLOW_FAITH = 1.5;
    static constexpr double FAITH_FULL = 100.0;
    static constexpr double RATE_DEFAULT = 1.6;
    static constexpr double RATE_FAST = 2.0;  // civilizations 14, 16 and 17

    double t = 0.0;     // clock time gathered
    double roll = 0.0;  // clock time toward the next roll

    // Advances by dt game seconds; true when the conversion takes.
    bool advance(double dt, bool faith, Rng& rng);
    // Share of the way to the sure conversion, in 0 to 1.
    double progress(bool faith) const;
    void reset() { t = roll = 0.0; }

    // Faith regained per clock second: the seat's own rate when above 0,
    // else the civilization's.
    static double faith_rate(double slot_rate, int civ);
    // Game seconds of rest after a conversion.
    static double recharge_time(double rate);
};

}  // namespace quill
