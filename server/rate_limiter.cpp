#include "rate_limiter.h"

#include <algorithm>

namespace quill {

bool RateLimiter::allow(const std::string& key, double now) {
    auto [it, fresh] = _buckets.try_emplace(key, Bucket{_burst, now});
    Bucket& b = it->second;
    if (!fresh) b.tokens = std::min(_burst, b.tokens + std::max(0.0, now - b.at) * _rate);
    b.at = now;
    if (b.tokens < 1.0) return false;
    b.tokens -= 1.0;
    return true;
}

void RateLimiter::prune(double now) {
    // A bucket refilled to its burst says nothing more than a missing one.
    double full_after = _rate > 0 ? _burst / _rate : 3600.0;
    std::erase_if(_buckets, [&](const auto& kv) { return now - kv.second.at > full_after; });
}

}  // namespace quill
