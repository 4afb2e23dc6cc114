#pragma once
#include <boost/asio/awaitable.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/steady_timer.hpp>

#include <memory>

#include "country_db.h"
#include "engine/result.h"
#include "http_server.h"
#include "lobby.h"
#include "lobby_options.h"
#include "lobby_store.h"
#include "sqlite_store.h"
#include "wait_list.h"

namespace quill {

// One running lobby node: its store, the rules, the HTTP server that
// answers under the prefix, the held polls and the once-a-second sweep.
class LobbyNode {
public:
    explicit LobbyNode(LobbyOptions options);
    ~LobbyNode();

    Status start();
    void run();
    void stop();
    unsigned short port() const { return _http ? _http->port() : 0; }

    static double wall_now();

private:
    boost::asio::awaitable<HttpAnswer> answer(HttpQuery q);
    boost::asio::awaitable<void> sweep_loop();

    LobbyOptions _options;
    boost::asio::io_context _io{1};
    std::unique_ptr<SqliteStore> _db;
    std::unique_ptr<LobbyStore> _store;
    std::unique_ptr<CountryDb> _countries;
    std::unique_ptr<Lobby> _lobby;
    std::unique_ptr<HttpServer> _http;
    WaitList _waits;
    boost::asio::signal_set _signals{_io};
};

}  // namespace quill
