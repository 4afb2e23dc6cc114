#pragma once
#include <cstdint>
#include <functional>

#include "engine/json.h"
#include "engine/ref.h"
#include "hud/online_status.h"

namespace quill {

class MpApi;

// What the match's display and pages use of a running online match: the
// link fills these when it starts, and every one may stay empty (a match
// without a server link shows the defaults, and its chat page never opens).
struct MpMatchView {
    Ref<MpApi> api;                       // the session; none without a server link
    std::function<int64_t()> room_id;     // the chat room of the match
    std::function<JsonValue()> chat_log;  // the match's chat lines so far, oldest first
    std::function<void()> mark_read;      // the chat page was opened: nothing is unread
    std::function<OnlineStatus()> status;
    std::function<void()> leave;  // a defeat unless the match is over; stops the relay
};

}  // namespace quill
