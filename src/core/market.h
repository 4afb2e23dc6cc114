#pragma once
#include <map>
#include <string>
#include <string_view>

#include "core/game_setup.h"
#include "engine/refusal.h"

namespace quill {

// The market every seat trades at: one table of prices for the whole match
// (not saved: a loaded game starts its market afresh at 100) and the one
// trade rule, a batch of 100 of a resource for gold. The player trades
// through the map with its own fee; the rivals pass their own stock and fee.
class Market {
public:
    using Stock = GameSetup::Stock;
    using Prices = std::map<std::string, double, std::less<>>;

    static constexpr double BARTER_STEP = 3.0;
    static constexpr double PRICE_MIN = 20.0;
    static constexpr double PRICE_MAX = 300.0;
    static constexpr double PRICE_HOME = 100.0;
    static constexpr double DRIFT_EVERY = 10.0;  // game seconds
    static constexpr double DRIFT_STEP = 1.0;
    static constexpr int BATCH = 100;
    static constexpr double DEFAULT_FEE = 0.3;

    Prices prices{{"food", PRICE_HOME}, {"wood", PRICE_HOME}, {"stone", PRICE_HOME}, {"gold", PRICE_HOME}};

    // Gold a sale of one batch brings and a purchase costs at the current
    // prices; 0 for a resource without a price.
    int sell_gain(std::string_view res, double fee) const;
    int buy_cost(std::string_view res, double fee) const;
    // One batch sold or bought on `stock`; a refusal changes nothing.
    Refusal barter_with(Stock& stock, std::string_view res, bool sell, double fee);
    // Game time summed; every DRIFT_EVERY seconds each price moves one step
    // toward PRICE_HOME, never past it.
    void drift(double dt);

    // A fee from the rules or a rival is read as a share in [0, 1]: beyond
    // it a sale would cost gold or a purchase pay it. Not a number: the
    // default fee.
    static double sane_fee(double fee);

private:
    // 100 x price / gold price, the factor both trades start from; the
    // order of the operations keeps equal prices at exactly 70 and 130.
    double batch_value(std::string_view res) const;

    double _drift_t = 0.0;
};

}  // namespace quill
