#pragma once
#include <boost/asio/awaitable.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/context.hpp>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "engine/result.h"

namespace quill {

struct HttpQuery {
    bool post = false;
    std::string target;
    std::string body;
    std::string addr;
};

struct HttpAnswer {
    unsigned status = 200;
    std::string body;  // JSON
};

// HTTP/1.1 on one event loop: keep-alive, TLS when a context is given,
// bounded headers and bodies, a time-out for every read and write, and no
// time-out while the handler holds a request (a long poll). Each connection
// is one coroutine; a held poll costs its socket and a timer.
class HttpServer {
public:
    using Handler = std::function<boost::asio::awaitable<HttpAnswer>(HttpQuery)>;

    struct Limits {
        std::size_t header_bytes = 8 * 1024;
        std::size_t body_bytes = 64 * 1024;
        std::chrono::seconds idle{60};  // waiting for the next request
        std::chrono::seconds read{10};  // one request, once its first bytes came
        std::chrono::seconds write{10};
        std::size_t max_connections = 30000;
    };

    HttpServer(boost::asio::io_context& io, Handler handler, Limits limits);
    ~HttpServer();

    // TLS from a PEM certificate chain and key; plain HTTP without.
    Status use_tls(const std::string& cert_file, const std::string& key_file);
    Status listen(const std::string& address, unsigned short port);
    unsigned short port() const;
    std::size_t connections() const { return *_connections; }

private:
    boost::asio::awaitable<void> accept_loop();
    boost::asio::awaitable<void> run_plain(boost::asio::ip::tcp::socket socket);
    boost::asio::awaitable<void> run_tls(boost::asio::ip::tcp::socket socket);
    template <class Stream>
    boost::asio::awaitable<void> serve(Stream& stream, std::string addr);

    boost::asio::io_context& _io;
    Handler _handler;
    Limits _limits;
    boost::asio::ip::tcp::acceptor _acceptor;
    std::unique_ptr<boost::asio::ssl::context> _tls;
    std::shared_ptr<std::size_t> _connections = std::make_shared<std::size_t>(0);
};

}  // namespace quill
