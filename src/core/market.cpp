/*
 * Trades one batch of a resource against gold and moves the shared prices with each trade.
 * batch_value gives the value before the fee, sell_gain and buy_cost apply the fee and round, and
 * barter_with settles the stock and then shifts both prices. drift, fed with game time, draws
 * prices back toward home.
 */
#include "core/market.h"

#include <algorithm>
#include <cmath>

#include "core/number_cast.h"

namespace quill {

double Market::sane_fee(double fee) {
    // std::clamp would let a NaN through, since comparisons with it are false.
    if (std::isnan(fee)) return DEFAULT_FEE;
    return std::clamp(fee, 0.0, 1.0);
}

double Market::batch_value(std::string_view res) const {
    auto price = prices.find(res);
    auto gold = prices.find("gold");
    // The negated test also turns away a NaN gold price, which `<= 0.0` would miss.
    if (price == prices.end() || gold == prices.end() || !(gold->second > 0.0)) return 0.0;
    return BATCH * price->second / gold->second;
}

namespace {

// A fee stored in single precision (0.3f) or summed from parts must not
// turn 70 gold into 69 or 130 into 131. True values at whole-number prices
// lie at least 1/300 from a whole number unless they are one, so a value
// within a thousandth of one is it.
double snapped(double v) {
    const double whole = std::round(v);
    return std::abs(v - whole) < 1e-3 ? whole : v;
}

}  // namespace

int Market::sell_gain(std::string_view res, double fee) const {
    return NumberCast::to_int(snapped(batch_value(res) * (1.0 - sane_fee(fee))), 0);
}

int Market::buy_cost(std::string_view res, double fee) const {
    // Costs round up and gains are cut down, so fractions go against the trader. At price 103,
    // gold 97 and fee 0.3 the value is 106.19: buying costs 139, selling brings 74.
    return NumberCast::to_int(std::ceil(snapped(batch_value(res) * (1.0 + sane_fee(fee)))), 0);
}

Refusal Market::barter_with(Stock& stock, std::string_view res, bool sell, double fee) {
    auto have = stock.find(res);
    auto price = prices.find(res);
    auto gold_price = prices.find("gold");
    if (res == "gold" || have == stock.end() || price == prices.end() || gold_price == prices.end()) {
        return Refusal::because("Gold is the money");
    }
    auto gold = stock.find("gold");
    const int gold_held = gold == stock.end() ? 0 : gold->second;
    if (sell) {
        if (have->second < BATCH) return Refusal::because("You need 100 %s to sell", {std::string(res)});
        // The gain is taken before the prices move below. A stock without a gold entry gets one
        // here.
        stock["gold"] = gold_held + sell_gain(res, fee);
        have->second -= BATCH;
        price->second = std::max(PRICE_MIN, price->second - BARTER_STEP);
        gold_price->second = std::min(PRICE_MAX, gold_price->second + BARTER_STEP);
    } else {
        const int cost = buy_cost(res, fee);
        if (gold == stock.end() || gold->second < cost) {
            return Refusal::because("You need %d gold", {std::to_string(cost)});
        }
        gold->second -= cost;
        have->second += BATCH;
        price->second = std::min(PRICE_MAX, price->second + BARTER_STEP);
        gold_price->second = std::max(PRICE_MIN, gold_price->second - BARTER_STEP);
    }
    return {};
}

void Market::drift(double dt) {
    _drift_t += dt;
    if (_drift_t < DRIFT_EVERY) return;
    _drift_t = 0.0;
    for (auto& [name, price] : prices) {
        if (price < PRICE_HOME) {
            price = std::min(PRICE_HOME, price + DRIFT_STEP);
        } else if (price > PRICE_HOME) {
            price = std::max(PRICE_HOME, price - DRIFT_STEP);
        }
    }
}

}  // namespace quill
