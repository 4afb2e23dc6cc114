/*
 * Turns the command line into a LobbyOptions, starting from the defaults in the structs and
 * overwriting a field or a pair for each option. Every option takes one value, checked where it
 * has a form or range to keep, and the first error ends parsing with a message. When an option is
 * repeated, the later value wins.
 */
#include "lobby_options.h"

#include <charconv>
#include <cstdint>
#include <string_view>

#include "engine/real_number.h"

namespace quill {

namespace {

// Accepts a decimal integer within lo..hi and nothing around it. For 0..65535, "8080" passes,
// "80x" fails because parsing stops before the end, an empty string fails in from_chars, and
// "70000" fails the range check. out may have changed even when the result is false.
bool whole(std::string_view s, std::int64_t lo, std::int64_t hi, std::int64_t& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && out >= lo && out <= hi;
}

}  // namespace

const char* LobbyOptions::usage() {
    return "usage: quill-lobby [--port N] [--bind ADDR] [--prefix /stcserver/] [--db FILE] [--redis HOST:PORT]\n"
           "                   [--cert FILE --key FILE] [--countries FILE] [--max-players N]\n"
           "                   [--rate-session N] [--rate-addr N] [--rate-register N] [--poll-wait SECONDS]\n"
           "                   [--session-timeout S] [--challenge-timeout S] [--claim-grace S]\n"
           "                   [--idle-timeout S] [--read-timeout S]\n"
           "       quill-lobby [--db FILE | --redis HOST:PORT] admin COMMAND...\n"
           "admin commands: ban NICK [HOURS] | unban NICK | ban-addr ADDRESS [HOURS] | unban-addr ADDRESS\n"
           "                mute NICK [HOURS] | unmute NICK | bans | notice TEXT\n";
}

Result<LobbyOptions> LobbyOptions::parse(int argc, char** argv) {
    LobbyOptions o;
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        // From "admin" on, the words belong to the command, so --db or --redis must come before
        // it. The word itself is kept too, so a non-empty list marks admin mode.
        if (a == "admin") {
            for (int j = i; j < argc; ++j) o.admin.emplace_back(argv[j]);
            break;
        }
        // The next word is the value whatever it looks like: "--db admin" names a file called
        // admin.
        if (i + 1 >= argc) return fail("missing value after " + std::string(a));
        std::string v = argv[++i];
        std::int64_t n = 0;
        if (a == "--port") {
            if (!whole(v, 0, 65535, n)) return fail("bad port " + v);
            o.port = static_cast<unsigned short>(n);
        } else if (a == "--bind") o.bind = v;
        else if (a == "--prefix") {
            if (v.empty() || v.front() != '/') return fail("the prefix starts with /");
            // LobbyNode::answer() strips the prefix as plain text and compares the rest with the
            // script names, so the slash has to be there: "/x" becomes "/x/".
            if (v.back() != '/') v.push_back('/');
            o.prefix = v;
        } else if (a == "--db") o.db = v;
        else if (a == "--redis") o.redis = v;
        else if (a == "--cert") o.cert = v;
        else if (a == "--key") o.key = v;
        else if (a == "--countries") o.countries = v;
        else if (a == "--max-players") {
            if (!whole(v, 1, 10'000'000, n)) return fail("bad --max-players " + v);
            o.config.max_players = std::size_t(n);
        } else if (a == "--rate-session" || a == "--rate-addr") {
            if (!whole(v, 1, 1'000'000, n)) return fail("bad " + std::string(a) + " " + v);
            double& rate = a == "--rate-session" ? o.config.session_rate : o.config.addr_rate;
            double& burst = a == "--rate-session" ? o.config.session_burst : o.config.addr_burst;
            rate = double(n);
            // N of 50 gives a rate of 50 and a burst of 100, the same ratio as in the defaults.
            burst = double(n) * 2;
        } else if (a == "--session-timeout") {
            auto s = RealNumber::parse(v);
            if (!s || *s < 1 || *s > 86400) return fail("bad --session-timeout " + v);
            o.config.session_timeout = *s;
        } else if (a == "--challenge-timeout" || a == "--claim-grace") {
            auto s = RealNumber::parse(v);
            if (!s || *s < 0.1 || *s > 86400) return fail("bad " + std::string(a) + " " + v);
            (a == "--claim-grace" ? o.config.claim_grace : o.config.challenge_timeout) = *s;
        } else if (a == "--idle-timeout" || a == "--read-timeout") {
            if (!whole(v, 1, 3600, n)) return fail("bad " + std::string(a) + " " + v);
            (a == "--idle-timeout" ? o.idle_timeout : o.read_timeout) = int(n);
        } else if (a == "--rate-register") {
            if (!whole(v, 1, 1'000'000, n)) return fail("bad --rate-register " + v);
            // Sets the burst alone; the steady rate keeps its default.
            o.config.register_burst = double(n);
        } else if (a == "--poll-wait") {
            // The upper bound equals the default max_wait, the longest a poll is held.
            if (!whole(v, 0, 15, n)) return fail("bad --poll-wait " + v);
            o.config.poll_wait = int(n);
        } else return fail("unknown option " + std::string(a));
    }
    if (o.cert.empty() != o.key.empty()) return fail("--cert and --key go together");
    return o;
}

}  // namespace quill
