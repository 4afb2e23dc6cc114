#pragma once
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quill {

// Listens on one Redis channel on the node's event loop and hands every
// message to a callback: how a node hears that another node changed
// something its held polls wait for. It reconnects after a lost connection;
// polls held meanwhile end at their own time.
class RedisSubscriber {
public:
    RedisSubscriber(boost::asio::io_context& io, std::string host, std::string port, std::string channel,
                    std::function<void(const std::string&)> on_message);
    void start();

    // One complete reply of arrays, bulk texts and integers off the front
    // of `buffer`, or nullopt while it is incomplete; `bad` on a protocol error.
    static std::optional<std::vector<std::string>> take(std::string& buffer, bool& bad);

private:
    void connect();
    void read();
    void retry();

    boost::asio::io_context& _io;
    std::string _host, _port, _channel;
    std::function<void(const std::string&)> _on_message;
    boost::asio::ip::tcp::socket _socket;
    boost::asio::steady_timer _timer;
    std::string _buffer;
    char _chunk[16384];
};

}  // namespace quill
