/*
 * Accepts connections and runs each as a coroutine that reads requests, awaits the handler and
 * writes its answer as JSON. listen starts accept_loop, which hands a socket to run_tls or
 * run_plain; both end up in serve, the request loop. use_tls belongs before listen, because a
 * connection accepted without a context is served as plain HTTP. The coroutines reach the handler,
 * limits and context through this object, so it must outlive them. The connection count is a plain
 * integer and relies on the event loop running on one thread.
 */
#include "http_server.h"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/redirect_error.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>

namespace quill {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

namespace {

// Counts a connection for as long as its coroutine runs.
struct Counted {
    // Shared with the server, so a coroutine frame destroyed after the server can still lower the
    // count.
    std::shared_ptr<std::size_t> n;
    explicit Counted(std::shared_ptr<std::size_t> c) : n(std::move(c)) { ++*n; }
    ~Counted() { --*n; }
};

std::string peer_address(const tcp::socket& s) {
    boost::system::error_code ec;
    auto ep = s.remote_endpoint(ec);
    if (ec) return "unknown";
    auto a = ep.address();
    if (a.is_v6() && a.to_v6().is_v4_mapped())
        return asio::ip::make_address_v4(asio::ip::v4_mapped, a.to_v6()).to_string();
    return a.to_string();
}

http::response<http::string_body> json_response(unsigned status, std::string body, unsigned version, bool keep) {
    http::response<http::string_body> res{static_cast<http::status>(status), version};
    res.set(http::field::server, "quill-lobby");
    res.set(http::field::content_type, "application/json");
    res.set(http::field::cache_control, "no-store");
    res.keep_alive(keep);
    res.body() = std::move(body);
    // Sets the Content-Length from the body, so it has to follow the assignment of the body.
    res.prepare_payload();
    return res;
}

}  // namespace

HttpServer::HttpServer(asio::io_context& io, Handler handler, Limits limits)
    : _io(io), _handler(std::move(handler)), _limits(limits), _acceptor(io) {}

HttpServer::~HttpServer() = default;

Status HttpServer::use_tls(const std::string& cert_file, const std::string& key_file) {
    auto ctx = std::make_unique<asio::ssl::context>(asio::ssl::context::tls_server);
    boost::system::error_code ec;
    ctx->set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2 |
                         asio::ssl::context::no_sslv3 | asio::ssl::context::no_tlsv1 | asio::ssl::context::no_tlsv1_1 |
                         asio::ssl::context::single_dh_use,
                     ec);
    ctx->use_certificate_chain_file(cert_file, ec);
    if (ec) return fail("certificate " + cert_file + ": " + ec.message());
    ctx->use_private_key_file(key_file, asio::ssl::context::pem, ec);
    if (ec) return fail("key " + key_file + ": " + ec.message());
    // Installed only once both files have loaded; after a failure the previous state of _tls
    // stands.
    _tls = std::move(ctx);
    return {};
}

// Each step runs only if the one before succeeded, so ec still holds the first failure when it is
// reported. Address reuse must be set before bind to have an effect. With port 0 the system picks
// a port, which port() then returns.
Status HttpServer::listen(const std::string& address, unsigned short port) {
    boost::system::error_code ec;
    auto addr = asio::ip::make_address(address, ec);
    if (ec) return fail("bad bind address " + address);
    tcp::endpoint ep(addr, port);
    _acceptor.open(ep.protocol(), ec);
    if (!ec) _acceptor.set_option(asio::socket_base::reuse_address(true), ec);
    if (!ec) _acceptor.bind(ep, ec);
    if (!ec) _acceptor.listen(asio::socket_base::max_listen_connections, ec);
    if (ec) return fail("cannot listen on " + address + ":" + std::to_string(port) + ": " + ec.message());
    asio::co_spawn(_io, accept_loop(), asio::detached);
    return {};
}

unsigned short HttpServer::port() const {
    boost::system::error_code ec;
    return _acceptor.local_endpoint(ec).port();
}

asio::awaitable<void> HttpServer::accept_loop() {
    for (;;) {
        boost::system::error_code ec;
        tcp::socket socket = co_await _acceptor.async_accept(asio::redirect_error(asio::use_awaitable, ec));
        if (ec) {
            // The acceptor was closed or cancelled, which is the one way out of this loop.
            if (ec == asio::error::operation_aborted) co_return;
            // Out of descriptors or similar: pause rather than spin.
            asio::steady_timer pause(_io, std::chrono::milliseconds(50));
            co_await pause.async_wait(asio::redirect_error(asio::use_awaitable, ec));
            continue;
        }
        // At the limit a new connection is still accepted but closed without an HTTP answer, so it
        // does not sit waiting in the listen queue.
        if (*_connections >= _limits.max_connections) {
            socket.close(ec);
            continue;
        }
        socket.set_option(tcp::no_delay(true), ec);
        if (_tls) asio::co_spawn(_io, run_tls(std::move(socket)), asio::detached);
        else asio::co_spawn(_io, run_plain(std::move(socket)), asio::detached);
    }
}

asio::awaitable<void> HttpServer::run_plain(tcp::socket socket) {
    // Declared first and so destroyed last: the count drops after the stream has closed its
    // socket. The address is read next, before the socket is moved into the stream.
    Counted counted(_connections);
    std::string addr = peer_address(socket);
    beast::tcp_stream stream(std::move(socket));
    co_await serve(stream, addr);
    boost::system::error_code ec;
    stream.socket().shutdown(tcp::socket::shutdown_send, ec);
}

asio::awaitable<void> HttpServer::run_tls(tcp::socket socket) {
    Counted counted(_connections);
    std::string addr = peer_address(socket);
    beast::ssl_stream<beast::tcp_stream> stream(std::move(socket), *_tls);
    boost::system::error_code ec;
    // Bounds the handshake, so a client that connects and stays silent does not keep its place in
    // the count.
    beast::get_lowest_layer(stream).expires_after(_limits.read);
    co_await stream.async_handshake(asio::ssl::stream_base::server, asio::redirect_error(asio::use_awaitable, ec));
    if (ec) co_return;
    co_await serve(stream, addr);
    beast::get_lowest_layer(stream).expires_after(std::chrono::seconds(2));
    co_await stream.async_shutdown(asio::redirect_error(asio::use_awaitable, ec));
}

template <class Stream>
asio::awaitable<void> HttpServer::serve(Stream& stream, std::string addr) {
    // Lives across requests, because one read may bring in the start of the next request, and
    // those bytes must still be there on the next round.
    beast::flat_buffer buffer(_limits.header_bytes);
    for (;;) {
        boost::system::error_code ec;
        http::request_parser<http::string_body> parser;
        parser.header_limit(std::uint32_t(_limits.header_bytes));
        parser.body_limit(_limits.body_bytes);
        // The idle limit covers both the wait and the whole header. The read limit starts only if
        // a body is still to come; a request without one is done here and skips both blocks below.
        beast::get_lowest_layer(stream).expires_after(_limits.idle);
        co_await http::async_read_header(stream, buffer, parser, asio::redirect_error(asio::use_awaitable, ec));
        if (!ec && !parser.is_done()) {
            beast::get_lowest_layer(stream).expires_after(_limits.read);
            // libcurl asks before it sends a larger body and would wait a second for this.
            if (beast::iequals(parser.get()[http::field::expect], "100-continue")) {
                http::response<http::empty_body> go{http::status::continue_, parser.get().version()};
                co_await http::async_write(stream, go, asio::redirect_error(asio::use_awaitable, ec));
            }
        }
        if (!ec && !parser.is_done()) {
            co_await http::async_read(stream, buffer, parser, asio::redirect_error(asio::use_awaitable, ec));
        }
        // The rest of the oversized request is still unread and would be taken for a new one, so
        // the connection ends after this answer. Other errors, such as a time-out or a closed
        // peer, end it without an answer.
        if (ec == http::error::body_limit || ec == http::error::header_limit) {
            auto res = json_response(413, R"({"ok":false,"error":"too_large"})", 11, false);
            beast::get_lowest_layer(stream).expires_after(_limits.write);
            co_await http::async_write(stream, res, asio::redirect_error(asio::use_awaitable, ec));
            co_return;
        }
        if (ec) co_return;
        auto& req = parser.get();
        bool keep = req.keep_alive();
        unsigned version = req.version();
        HttpQuery q{req.method() == http::verb::post, std::string(req.target()), std::move(req.body()), addr};
        // A held poll may outlast every limit, so the timer is switched off until the handler
        // returns and set again for the write.
        beast::get_lowest_layer(stream).expires_never();
        HttpAnswer a = co_await _handler(std::move(q));
        auto res = json_response(a.status, std::move(a.body), version, keep);
        beast::get_lowest_layer(stream).expires_after(_limits.write);
        co_await http::async_write(stream, res, asio::redirect_error(asio::use_awaitable, ec));
        if (ec || !keep) co_return;
    }
}

}  // namespace quill
