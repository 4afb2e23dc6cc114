/*
 * Listens on a loopback port and answers each request with what the handler returns, so a client
 * test can script statuses, delays and dropped connections. The constructor starts one thread that
 * polls for connections; each accepted one gets a worker that buffers bytes, cuts out whole
 * requests, calls the handler and sends the reply. Atomics carry the stop flag, the counts and the
 * idle signal between the test and those threads. The handler can run on several workers at once,
 * so state it shares needs its own guard.
 */
#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace quill::test {

// A small HTTP/1.1 server on 127.0.0.1 for client tests: keep-alive, one
// thread per connection, answers from a handler. Not for outside use.
class TinyHttpServer {
public:
    struct Answer {
        int status = 200;
        std::string body = R"({"ok":true})";
        int delay_ms = 0;
        bool close = false;  // close after answering
        bool drop = false;   // close without answering
    };
    using Handler = std::function<Answer(const std::string& path, const std::string& body)>;

    explicit TinyHttpServer(Handler handler) : _handler(std::move(handler)) {
        _listen = ::socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        ::setsockopt(_listen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        // The port stays 0, so the kernel picks a free one; getsockname below reads it back for
        // port() and base().
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(_listen, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(_listen, 64);
        socklen_t len = sizeof a;
        ::getsockname(_listen, reinterpret_cast<sockaddr*>(&a), &len);
        _port = ntohs(a.sin_port);
        // Started in the body, when all members exist: the loop uses _mutex and _workers, which
        // are declared after _accepter.
        _accepter = std::thread([this] { accept_loop(); });
    }
    ~TinyHttpServer() {
        _stop = true;
        ::shutdown(_listen, SHUT_RDWR);
        ::close(_listen);
        // Joined before the workers, so that none can be added while the list is walked.
        _accepter.join();
        std::lock_guard lock(_mutex);
        for (std::thread& t : _workers) t.join();
    }

    int port() const { return _port; }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(_port) + "/stc/"; }
    int connections() const { return _connections; }
    int requests() const { return _requests; }
    // Closes every idle kept connection, as a server's idle time-out does.
    void close_idle() { _close_idle = _close_idle + 1; }

private:
    void accept_loop() {
        while (!_stop) {
            pollfd p{_listen, POLLIN, 0};
            // The 50 ms limit brings the loop back to _stop even when no client connects.
            if (::poll(&p, 1, 50) <= 0) continue;
            int fd = ::accept(_listen, nullptr, nullptr);
            if (fd < 0) continue;
            ++_connections;
            std::lock_guard lock(_mutex);
            _workers.emplace_back([this, fd] { serve(fd); });
        }
    }

    void serve(int fd) {
        std::string buf;
        // The close_idle() count as last seen. If it has changed when a poll for the next request
        // runs out, this connection closes.
        int idle_mark = _close_idle;
        while (!_stop) {
            size_t end = buf.find("\r\n\r\n");
            if (end == std::string::npos) {
                pollfd p{fd, POLLIN, 0};
                if (::poll(&p, 1, 20) <= 0) {
                    if (_close_idle != idle_mark) break;
                    continue;
                }
                char tmp[4096];
                ssize_t n = ::recv(fd, tmp, sizeof tmp, 0);
                if (n <= 0) break;
                buf.append(tmp, static_cast<size_t>(n));
                continue;
            }
            std::string head = buf.substr(0, end);
            size_t length = 0;
            size_t cl = head.find("Content-Length: ");
            // 16 skips the header's name, colon and space; stoul then stops at the line end.
            // Without the header the body counts as empty.
            if (cl != std::string::npos) length = std::stoul(head.substr(cl + 16));
            if (buf.size() < end + 4 + length) {
                char tmp[4096];
                ssize_t n = ::recv(fd, tmp, sizeof tmp, 0);
                if (n <= 0) break;
                buf.append(tmp, static_cast<size_t>(n));
                continue;
            }
            std::string body = buf.substr(end + 4, length);
            size_t sp = head.find(' ');
            // For "POST /stc/x HTTP/1.1" sp is 4 and the next space is at 11, so substr(5, 6)
            // gives "/stc/x".
            std::string path = head.substr(sp + 1, head.find(' ', sp + 1) - sp - 1);
            // Bytes past this request stay in buf, so a following request that has already arrived
            // is parsed on the next turn.
            buf.erase(0, end + 4 + length);
            // Counted before the handler runs, so dropped requests are included.
            ++_requests;
            Answer a = _handler(path, body);
            if (a.delay_ms) std::this_thread::sleep_for(std::chrono::milliseconds(a.delay_ms));
            if (a.drop) break;
            std::string out = "HTTP/1.1 " + std::to_string(a.status) + " X\r\nContent-Type: application/json\r\n" +
                              "Content-Length: " + std::to_string(a.body.size()) + "\r\n" +
                              (a.close ? "Connection: close\r\n" : "") + "\r\n" + a.body;
            size_t sent = 0;
            while (sent < out.size()) {
                ssize_t n = ::send(fd, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
                if (n <= 0) break;
                sent += static_cast<size_t>(n);
            }
            if (a.close) break;
            // A close_idle() made while this request was being answered is passed over, as the
            // connection was not idle then.
            idle_mark = _close_idle;
        }
        ::close(fd);
    }

    Handler _handler;
    int _listen = -1;
    int _port = 0;
    std::atomic<bool> _stop{false};
    std::atomic<int> _connections{0};
    std::atomic<int> _requests{0};
    std::atomic<int> _close_idle{0};
    std::thread _accepter;
    std::mutex _mutex;
    std::vector<std::thread> _workers;
};

}  // namespace quill::test
