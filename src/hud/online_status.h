#pragma once

namespace quill {

// What the display reads of an online match's link every frame: the relay's
// round trip and traffic, whether the server still answers, how long the
// other side has been silent, whether the match is over, and the chat lines
// not yet read. The link fills it; a match without one reads the defaults.
struct OnlineStatus {
    double rtt_ms = -1.0;  // below 0 until the first answer
    double up_bps = 0.0;
    double down_bps = 0.0;
    double total_bytes = 0.0;
    bool online = true;
    double silence = 0.0;  // real seconds since the other side was last heard
    bool over = false;
    int unread = 0;
};

}  // namespace quill
