/*
 * Carries out one operator command on the ban book and appends its answer to out. Listing bans and
 * posting a notice are handled first, as they name no target. The other commands are reduced to a
 * kind, a lift flag and a value, which then go to lift_ban or set_ban. A confirmation is added
 * only after the book reports success.
 */
#include "admin_command.h"

#include <cstdio>

#include "engine/real_number.h"
#include "text_rules.h"

namespace quill {

Status AdminCommand::run(BanBook& db, const std::vector<std::string>& args, double now, std::string& out) {
    if (args.size() < 2) return fail("admin: a command is missing");
    const std::string& cmd = args[1];
    if (cmd == "bans") {
        for (auto& b : db.bans()) {
            char until[64] = "for ever";
            // An end time of 0 means the ban has no end, the same value set below when no hours
            // are given.
            if (b.until > 0) std::snprintf(until, sizeof until, "until %.0f", b.until);
            out += b.kind + " " + b.value + " " + until + "\n";
        }
        return {};
    }
    if (cmd == "notice") {
        std::string text;
        for (std::size_t i = 2; i < args.size(); ++i) text += (i > 2 ? " " : "") + args[i];
        text = TextRules::clean(text, 200);
        // Tested after cleaning, so a text that cleaning empties is refused like a missing one.
        if (text.empty()) return fail("admin notice: no text");
        auto s = db.post_notice(text, now);
        if (s) out += "notice posted\n";
        return s;
    }
    if (args.size() < 3) return fail("admin " + cmd + ": what to act on is missing");
    std::string kind;
    bool lift = false;
    if (cmd == "ban" || cmd == "unban") kind = "nick";
    else if (cmd == "ban-addr" || cmd == "unban-addr") kind = "addr";
    else if (cmd == "mute" || cmd == "unmute") kind = "mute";
    else return fail("admin: unknown command " + cmd);
    // Only the six known commands get this far, so the prefix alone tells lifting from setting.
    lift = cmd.starts_with("un");
    // Nicknames are folded for both setting and lifting, so either spelling finds the same entry.
    // Addresses are used exactly as given.
    std::string value = kind == "addr" ? args[2] : TextRules::fold(args[2]);
    if (kind != "addr" && !TextRules::valid_nick(value)) return fail("admin: not a nickname: " + args[2]);
    if (lift) {
        auto s = db.lift_ban(kind, value);
        if (s) out += cmd + " " + value + "\n";
        return s;
    }
    double until = 0;
    if (args.size() > 3) {
        auto h = RealNumber::parse(args[3]);
        if (!h || *h <= 0) return fail("admin: bad hours " + args[3]);
        // Hours become seconds on the same clock as now: 1.5 adds 5400.
        until = now + *h * 3600;
    }
    auto s = db.set_ban(BanBook::Ban{kind, value, until});
    if (s) out += cmd + " " + value + (until > 0 ? " for " + args[3] + " hours\n" : "\n");
    return s;
}

}  // namespace quill
