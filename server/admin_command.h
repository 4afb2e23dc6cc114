#pragma once
#include <string>
#include <vector>

#include "ban_book.h"
#include "engine/result.h"

namespace quill {

// The operator's commands on a lobby's durable records (bans, mutes,
// notices), run as `quill-lobby admin ...` beside the running node. The
// node picks the changes up within a second.
class AdminCommand {
public:
    // args[0] is "admin". Writes what it did, or the listing, to `out`.
    static Status run(BanBook& db, const std::vector<std::string>& args, double now, std::string& out);
};

}  // namespace quill
