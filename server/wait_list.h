#pragma once
#include <boost/asio/steady_timer.hpp>

#include <string>
#include <unordered_map>
#include <vector>

namespace quill {

// The held polls of a node by channel: each waits on its own timer, and a
// wake cancels the timers of the channel so their polls look again.
class WaitList {
public:
    void add(const std::string& channel, boost::asio::steady_timer* timer);
    void remove(const std::string& channel, boost::asio::steady_timer* timer);
    void wake(const std::string& channel);
    std::size_t size() const { return _count; }

private:
    std::unordered_map<std::string, std::vector<boost::asio::steady_timer*>> _waiting;
    std::size_t _count = 0;
};

}  // namespace quill
