#pragma once
#include <string>
#include <unordered_map>

namespace quill {

// Token buckets by key (a session or an address): `rate` requests a second
// on average, `burst` at once. Idle buckets are forgotten by prune, so the
// table stays as large as the set of recent callers.
class RateLimiter {
public:
    RateLimiter(double rate, double burst) : _rate(rate), _burst(burst) {}

    bool allow(const std::string& key, double now);
    void prune(double now);
    std::size_t size() const { return _buckets.size(); }

private:
    struct Bucket {
        double tokens;
        double at;
    };
    double _rate;
    double _burst;
    std::unordered_map<std::string, Bucket> _buckets;
};

}  // namespace quill
