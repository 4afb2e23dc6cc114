/*
 * Runs quill-lobby in one of two modes chosen by the parsed options. With admin words it opens the
 * ban records in Redis or SQLite, runs one command and exits without listening; otherwise it
 * starts a LobbyNode and blocks in run() until the loop stops. The exit status is 2 for a bad
 * command line and 1 for a later failure.
 */
#include <signal.h>
#include <sys/resource.h>

#include <cstdio>

#include "admin_command.h"
#include "lobby_node.h"
#include "lobby_options.h"
#include "redis_store.h"
#include "sqlite_store.h"

using namespace quill;

namespace {

// Each held poll is a socket: take every descriptor the system allows.
void raise_descriptor_limit() {
    rlimit r{};
    // A process may raise its soft limit to the hard one without privileges. If a call fails, the
    // old limit stays and main carries on.
    if (getrlimit(RLIMIT_NOFILE, &r) == 0 && r.rlim_cur < r.rlim_max) {
        r.rlim_cur = r.rlim_max;
        setrlimit(RLIMIT_NOFILE, &r);
    }
}

}  // namespace

int main(int argc, char** argv) {
    auto parsed = LobbyOptions::parse(argc, argv);
    if (!parsed) {
        std::fprintf(stderr, "quill-lobby: %s\n%s", parsed.error().c_str(), LobbyOptions::usage());
        return 2;
    }
    LobbyOptions options = std::move(*parsed);
    if (!options.admin.empty()) {
        // Declared before book, so a store connected through it is destroyed first.
        boost::asio::io_context io;
        std::unique_ptr<BanBook> book;
        if (!options.redis.empty()) {
            auto r = RedisStore::connect(io, options.redis, false);
            if (!r) {
                std::fprintf(stderr, "quill-lobby admin: %s\n", r.error().c_str());
                return 1;
            }
            book = std::move(*r);
        } else {
            auto db = SqliteStore::open(options.db);
            if (!db) {
                std::fprintf(stderr, "quill-lobby admin: %s\n", db.error().c_str());
                return 1;
            }
            book = std::move(*db);
        }
        std::string out;
        auto s = AdminCommand::run(*book, options.admin, LobbyNode::wall_now(), out);
        // Printed before the status check, so text from a failed command still appears.
        std::fputs(out.c_str(), stdout);
        if (!s) {
            std::fprintf(stderr, "quill-lobby %s\n", s.error().c_str());
            return 1;
        }
        return 0;
    }
    // Writing to a socket the client has closed could otherwise end the process.
    signal(SIGPIPE, SIG_IGN);
    raise_descriptor_limit();
    LobbyNode node(options);
    auto s = node.start();
    if (!s) {
        std::fprintf(stderr, "quill-lobby: %s\n", s.error().c_str());
        return 1;
    }
    // The first line tells a script (or a test) where the node listens.
    std::printf("quill-lobby listening on %s:%u%s\n", options.bind.c_str(), unsigned(node.port()),
                options.cert.empty() ? "" : " (TLS)");
    // A piped stdout is block buffered and run() blocks, so a waiting script would not see the
    // line without this.
    std::fflush(stdout);
    node.run();
    return 0;
}
