/*
 * Talks to a lobby server on the local machine over HTTP, with or without TLS, for the tests.
 * Calls to lobby and join end up in post, which opens the connection on first use, keeps it for
 * later calls and answers with JSON even when the network fails. A successful join stores the
 * token, and post adds it to later bodies. The raw method stands apart: it uses a socket of its
 * own and leaves the kept connection and the status alone.
 */
#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <poll.h>
#include <sys/socket.h>

#include <chrono>
#include <optional>

#include "lobby_client.h"

namespace quill::test {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

// One open connection. Either plain or tls is filled, never both, and post looks at tls to choose.
// The io context comes first so that it is destroyed last, after the streams that use it.
struct LobbyClient::Link {
    asio::io_context io;
    std::optional<asio::ssl::context> ctx;
    std::optional<beast::tcp_stream> plain;
    std::optional<beast::ssl_stream<beast::tcp_stream>> tls;
    // Lives as long as the connection, because a read may take in bytes beyond the reply, and the
    // next read needs them.
    beast::flat_buffer buffer;
};

LobbyClient::LobbyClient(unsigned short port, std::string ca_file) : _port(port), _ca(std::move(ca_file)) {}

// Defined here because the header only declares Link, and unique_ptr needs the full type to delete
// it.
LobbyClient::~LobbyClient() = default;

nlohmann::json LobbyClient::post(const std::string& script, nlohmann::json body) {
    // A token already in the body wins, so a test can send one of its own choice.
    if (!token.empty() && !body.contains("token")) body["token"] = token;
    // Two attempts at most. If both fail the answer is the error "network", and the status stays
    // that of the last reply received.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            if (!_link) {
                _link = std::make_unique<Link>();
                tcp::endpoint ep(asio::ip::make_address("127.0.0.1"), _port);
                if (_ca.empty()) {
                    _link->plain.emplace(_link->io);
                    _link->plain->connect(ep);
                } else {
                    _link->ctx.emplace(asio::ssl::context::tls_client);
                    // The authority and the verify mode are set before the stream is made, because
                    // the stream takes its mode from the context at that moment.
                    _link->ctx->load_verify_file(_ca);
                    _link->ctx->set_verify_mode(asio::ssl::verify_peer);
                    _link->tls.emplace(_link->io, *_link->ctx);
                    SSL_set_tlsext_host_name(_link->tls->native_handle(), "localhost");
                    // The connection goes to an address, so the name to check has to be given: the
                    // certificate must be for localhost. This must stand before the handshake,
                    // which runs the check.
                    _link->tls->set_verify_callback(asio::ssl::host_name_verification("localhost"));
                    beast::get_lowest_layer(*_link->tls).connect(ep);
                    _link->tls->handshake(asio::ssl::stream_base::client);
                }
            }
            http::request<http::string_body> req{http::verb::post, path + script + ".php", 11};
            req.set(http::field::host, "localhost");
            req.set(http::field::content_type, "application/json");
            req.keep_alive(true);
            req.body() = body.dump();
            // Sets the content length from the body, so it has to come after the body is filled.
            req.prepare_payload();
            http::response<http::string_body> res;
            if (_link->tls) {
                http::write(*_link->tls, req);
                http::read(*_link->tls, _link->buffer, res);
            } else {
                http::write(*_link->plain, req);
                http::read(*_link->plain, _link->buffer, res);
            }
            _status = res.result_int();
            // When the reply says the connection won't be kept, it is dropped now and the next
            // post opens a new one.
            if (!res.keep_alive()) _link.reset();
            // Parsing is told not to throw. A body that isn't JSON becomes the error "server",
            // which a test can tell from "network", and isn't sent again.
            auto j = nlohmann::json::parse(res.body(), nullptr, false);
            return j.is_discarded() ? nlohmann::json{{"ok", false}, {"error", "server"}} : j;
        } catch (const std::exception&) {
            // A kept connection the server closed meanwhile: once more on a new one.
            _link.reset();
        }
    }
    return nlohmann::json{{"ok", false}, {"error", "network"}};
}

nlohmann::json LobbyClient::lobby(const std::string& action, nlohmann::json body) {
    body["action"] = action;
    return post("lobby", std::move(body));
}

nlohmann::json LobbyClient::join(const std::string& nick, const std::string& old_token) {
    auto r = lobby("register", {{"nick", nick}, {"version", 1}, {"old_token", old_token}});
    // The token is replaced only on success, so a refused join leaves the earlier one in use.
    if (r.value("ok", false)) token = r.value("token", "");
    return r;
}

std::string LobbyClient::raw(const std::string& bytes, double seconds) {
    asio::io_context io;
    tcp::socket s(io);
    boost::system::error_code ec;
    s.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), _port), ec);
    if (ec) return "";
    // A write error isn't the end: the server may have answered before it closed, and that answer
    // is still read below.
    asio::write(s, asio::buffer(bytes), ec);
    std::string got;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        // Waits at most 50 ms at a time, so the deadline is looked at even when the server sends
        // nothing.
        pollfd p{s.native_handle(), POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0) continue;
        char buf[4096];
        std::size_t n = s.read_some(asio::buffer(buf), ec);
        // The server closing the connection arrives as an error too, so this is also the normal
        // way out, with what was read so far.
        if (ec) break;
        got.append(buf, n);
    }
    return got;
}

}  // namespace quill::test
