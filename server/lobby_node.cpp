/*
 * Runs one lobby server on a single io_context: start() opens the store, builds the rules over it,
 * binds the HTTP server and spawns the sweep, then run() blocks until stop() or a signal. A
 * request passes through answer(), which decodes it, hands it to the Lobby and either replies or
 * parks on a timer. The store's publish callback wakes the polls parked on a channel, and they ask
 * the Lobby again.
 */
#include "lobby_node.h"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/redirect_error.hpp>
#include <boost/asio/use_awaitable.hpp>

#include <chrono>
#include <csignal>

#include "memory_store.h"
#include "redis_store.h"

namespace quill {

namespace asio = boost::asio;

namespace {

// The code is pasted into the JSON unescaped, so it has to be free of quotes and backslashes.
HttpAnswer error_answer(unsigned status, const char* code) {
    return {status, std::string(R"({"ok":false,"error":")") + code + "\"}"};
}

}  // namespace

LobbyNode::LobbyNode(LobbyOptions options) : _options(std::move(options)) {}

LobbyNode::~LobbyNode() = default;

double LobbyNode::wall_now() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

// Returns at the first failure. The order matters: the store and the rules exist before listen()
// lets requests in, and TLS is set up before the port opens.
Status LobbyNode::start() {
    if (!_options.countries.empty()) {
        auto c = CountryDb::load(_options.countries);
        if (!c) return c.failure();
        _countries = std::make_unique<CountryDb>(std::move(*c));
    }
    if (_options.redis.empty()) {
        auto db = SqliteStore::open(_options.db);
        if (!db) return db.failure();
        _db = std::move(*db);
        // The store is built over *_db; _db is declared before _store, so it is destroyed after
        // it.
        _store = std::make_unique<MemoryStore>(*_db);
    } else {
        auto r = RedisStore::connect(_io, _options.redis);
        if (!r) return r.failure();
        _store = std::move(*r);
    }
    _store->on_publish([this](const std::string& channel) { _waits.wake(channel); });
    _lobby = std::make_unique<Lobby>(*_store, _options.config, _countries.get());
    HttpServer::Limits limits;
    limits.body_bytes = RequestDecoder::MAX_BODY;
    limits.idle = std::chrono::seconds(_options.idle_timeout);
    limits.read = std::chrono::seconds(_options.read_timeout);
    _http = std::make_unique<HttpServer>(
        _io, [this](HttpQuery q) { return answer(std::move(q)); }, limits);
    if (!_options.cert.empty()) {
        auto s = _http->use_tls(_options.cert, _options.key);
        if (!s) return s;
    }
    auto s = _http->listen(_options.bind, _options.port);
    if (!s) return s;
    asio::co_spawn(_io, sweep_loop(), asio::detached);
    // SIGTERM and SIGINT end the loop; the store closes with the node.
    _signals.add(SIGINT);
    _signals.add(SIGTERM);
    _signals.async_wait([this](const boost::system::error_code&, int) { _io.stop(); });
    return {};
}

void LobbyNode::run() { _io.run(); }

void LobbyNode::stop() { _io.stop(); }

asio::awaitable<HttpAnswer> LobbyNode::answer(HttpQuery q) {
    if (!q.post) co_return error_answer(405, "bad_method");
    std::string path = q.target.substr(0, q.target.find('?'));
    if (!path.starts_with(_options.prefix)) co_return error_answer(404, "not_found");
    std::string name = path.substr(_options.prefix.size());
    std::string script;
    if (name == "lobby.php") script = "lobby";
    else if (name == "chat.php") script = "chat";
    else if (name == "relay.php") script = "relay";
    else co_return error_answer(404, "not_found");

    if (script != "relay" && q.body.size() > RequestDecoder::MAX_SMALL_BODY) co_return error_answer(413, "too_large");
    auto decoded = RequestDecoder::decode(q.body);
    if (!decoded.request) co_return error_answer(decoded.error == "too_large" ? 413 : 400, decoded.error.c_str());

    LobbyCall call{script, std::move(*decoded.request), q.addr, wall_now()};
    for (;;) {
        LobbyOutcome out = _lobby->handle(call);
        _store->flush();
        // An empty channel marks a final reply. Bytes that are not valid UTF-8 are replaced, since
        // a strict dump would throw on them.
        if (out.channel.empty())
            co_return HttpAnswer{200, out.reply.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)};
        asio::steady_timer timer(_io);
        // With hold_until 108 and now 100 the wait is 8 seconds; a deadline already past gives
        // zero.
        timer.expires_after(std::chrono::duration_cast<asio::steady_timer::duration>(
            std::chrono::duration<double>(std::max(0.0, out.hold_until - call.now))));
        // No co_await lies between handle() and this add, so on the one thread in run() no other
        // request can publish in the gap and leave this poll asleep. The list gets a bare pointer
        // to a local timer, hence the remove before the loop destroys it.
        _waits.add(out.channel, &timer);
        // A cancelled wait reports through ec instead of throwing, so remove() is still reached.
        boost::system::error_code ec;
        co_await timer.async_wait(asio::redirect_error(asio::use_awaitable, ec));
        _waits.remove(out.channel, &timer);
        call.again = true;
        call.now = wall_now();
    }
}

asio::awaitable<void> LobbyNode::sweep_loop() {
    asio::steady_timer timer(_io);
    for (;;) {
        // Set again after each sweep, so the sweeps never overlap.
        timer.expires_after(std::chrono::seconds(1));
        boost::system::error_code ec;
        co_await timer.async_wait(asio::redirect_error(asio::use_awaitable, ec));
        _lobby->sweep(wall_now());
        _store->flush();
    }
}

}  // namespace quill
