/*
 * Holds a connection to Redis that is subscribed to one channel and hands each published text to a
 * callback. connect() subscribes with blocking calls, then read() keeps one asynchronous read
 * going, and take() cuts complete replies out of the gathered bytes. A network error or malformed
 * input leads to retry(), which starts again from connect() a second later. Redis does not store
 * published messages, so those sent while the link is down do not arrive.
 */
#include "redis_subscriber.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/write.hpp>

#include <charconv>
#include <memory>

namespace quill {

namespace asio = boost::asio;

namespace {

constexpr std::size_t MAX_BULK = 1 << 20;

// Parses one element at pos; false when more bytes are needed.
bool element(const std::string& b, std::size_t& pos, std::vector<std::string>& out, bool& bad, int depth) {
    std::size_t eol = b.find("\r\n", pos);
    if (eol == std::string::npos) return false;
    char type = b[pos];
    std::int64_t n = 0;
    auto r = std::from_chars(b.data() + pos + 1, b.data() + eol, n);
    // The number must fill the line: "12x" does not count as one.
    bool number = r.ec == std::errc() && r.ptr == b.data() + eol;
    if (type == '+' || type == '-' || type == ':') {
        out.push_back(b.substr(pos + 1, eol - pos - 1));
        pos = eol + 2;
        return true;
    }
    if (!number) {
        bad = true;
        return false;
    }
    if (type == '$') {
        // A negative length is Redis's nil and becomes an empty string.
        if (n < 0) {
            out.emplace_back();
            pos = eol + 2;
            return true;
        }
        if (std::size_t(n) > MAX_BULK) {
            bad = true;
            return false;
        }
        // The text and its closing line break must both be there: "$5", a break, "hello" and a
        // break need 11 bytes.
        if (b.size() < eol + 2 + std::size_t(n) + 2) return false;
        out.push_back(b.substr(eol + 2, std::size_t(n)));
        pos = eol + 2 + std::size_t(n) + 2;
        return true;
    }
    // Arrays are accepted only at the top level, which bounds the recursion.
    if (type == '*' && depth == 0 && n >= 0 && n <= 16) {
        pos = eol + 2;
        for (std::int64_t i = 0; i < n; ++i)
            if (!element(b, pos, out, bad, depth + 1)) return false;
        return true;
    }
    bad = true;
    return false;
}

}  // namespace

RedisSubscriber::RedisSubscriber(asio::io_context& io, std::string host, std::string port, std::string channel,
                                 std::function<void(const std::string&)> on_message)
    : _io(io),
      _host(std::move(host)),
      _port(std::move(port)),
      _channel(std::move(channel)),
      _on_message(std::move(on_message)),
      _socket(io),
      _timer(io) {}

// Removes one whole reply from the buffer. An incomplete one stays untouched and is parsed from
// its start again once more bytes arrive; bad tells this apart from malformed input.
std::optional<std::vector<std::string>> RedisSubscriber::take(std::string& buffer, bool& bad) {
    std::vector<std::string> out;
    std::size_t pos = 0;
    if (buffer.empty() || !element(buffer, pos, out, bad, 0)) return std::nullopt;
    buffer.erase(0, pos);
    return out;
}

void RedisSubscriber::start() { connect(); }

void RedisSubscriber::connect() {
    boost::system::error_code ec;
    _socket = asio::ip::tcp::socket(_io);
    asio::ip::tcp::resolver resolver(_io);
    auto eps = resolver.resolve(_host, _port, ec);
    if (!ec) asio::connect(_socket, eps, ec);
    std::string cmd = "*2\r\n$9\r\nSUBSCRIBE\r\n$" + std::to_string(_channel.size()) + "\r\n" + _channel + "\r\n";
    if (!ec) asio::write(_socket, asio::buffer(cmd), ec);
    if (ec) return retry();
    // Half a reply from the previous connection must not run into the new stream.
    _buffer.clear();
    read();
}

void RedisSubscriber::retry() {
    _timer.expires_after(std::chrono::seconds(1));
    _timer.async_wait([this](const boost::system::error_code& ec) {
        // A cancelled timer reports an error, and then no new connection is made.
        if (!ec) connect();
    });
}

void RedisSubscriber::read() {
    _socket.async_read_some(asio::buffer(_chunk), [this](const boost::system::error_code& ec, std::size_t n) {
        if (ec) return retry();
        _buffer.append(_chunk, n);
        bool bad = false;
        // One read may bring several messages or only part of one.
        while (auto msg = take(_buffer, bad)) {
            // A published message has three parts: "message", the channel and the text. The
            // confirmation of SUBSCRIBE starts with another word and is skipped.
            if (msg->size() == 3 && (*msg)[0] == "message") _on_message((*msg)[2]);
        }
        if (bad || _buffer.size() > 2 * MAX_BULK) {
            boost::system::error_code ignored;
            _socket.close(ignored);
            return retry();
        }
        // The next read starts only now, since it overwrites _chunk.
        read();
    });
}

}  // namespace quill
