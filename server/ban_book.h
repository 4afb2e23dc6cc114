#pragma once
#include <string>
#include <vector>

#include "engine/result.h"

namespace quill {

// What the admin command line changes in a lobby's records: bans of
// nicknames and addresses, mutes, and notices to the lobby chat.
class BanBook {
public:
    struct Ban {
        std::string kind;  // "nick", "addr" or "mute"
        std::string value;
        double until = 0;  // 0: for ever
    };

    virtual ~BanBook() = default;
    virtual Status set_ban(const Ban& b) = 0;
    virtual Status lift_ban(const std::string& kind, const std::string& value) = 0;
    virtual std::vector<Ban> bans() = 0;
    virtual Status post_notice(const std::string& text, double now) = 0;
};

}  // namespace quill
