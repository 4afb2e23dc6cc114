/*
 * Keeps borrowed timer pointers by channel; a poll must be removed before its timer is destroyed,
 * because wake() cancels through the pointers and leaves the entries in place.
 */
#include "wait_list.h"

#include <algorithm>

namespace quill {

void WaitList::add(const std::string& channel, boost::asio::steady_timer* timer) {
    _waiting[channel].push_back(timer);
    ++_count;
}

void WaitList::remove(const std::string& channel, boost::asio::steady_timer* timer) {
    auto it = _waiting.find(channel);
    if (it == _waiting.end()) return;
    auto& v = it->second;
    auto pos = std::find(v.begin(), v.end(), timer);
    if (pos == v.end()) return;
    *pos = v.back();
    // The last timer has filled the gap, as order within a channel does not matter.
    v.pop_back();
    --_count;
    if (v.empty()) _waiting.erase(it);
}

void WaitList::wake(const std::string& channel) {
    auto it = _waiting.find(channel);
    if (it == _waiting.end()) return;
    // cancel() only queues the waiting handlers, so none can call remove() during this loop.
    for (auto* t : it->second) t->cancel();
}

}  // namespace quill
