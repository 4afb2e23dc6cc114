#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quill {

// One HTTP POST. Bodies and headers may hold tokens: nothing that carries a
// request logs it.
struct HttpRequest {
    static constexpr std::size_t DEFAULT_MAX_REPLY_BYTES = 1u << 20;

    std::string url;
    std::string body;
    std::vector<std::string> headers;  // "Name: value"
    double timeout_seconds = 20.0;
    std::size_t max_reply_bytes = DEFAULT_MAX_REPLY_BYTES;
    // On a link: open a new connection instead of the one held.
    bool fresh_connection = false;
};

enum class HttpOutcome { Done, Failed, TimedOut, TooLarge };

struct HttpReply {
    HttpOutcome outcome = HttpOutcome::Failed;
    long status = 0;  // 0 when no response line came back
    std::string body;
    // The transfer went over a connection an earlier request had opened.
    bool reused_connection = false;
    std::string error;  // for the log; never holds the body
};

// What a started request hands back. Dropping it cancels the request, so a
// callback never runs after the owner of the ticket has gone.
class HttpTicket {
public:
    struct Handle {
        virtual ~Handle() = default;
        virtual void cancel() = 0;
    };

    HttpTicket() = default;
    explicit HttpTicket(std::weak_ptr<Handle> h) : _handle(std::move(h)) {}
    HttpTicket(HttpTicket&&) noexcept = default;
    HttpTicket& operator=(HttpTicket&& o) noexcept {
        if (this != &o) {
            cancel();
            _handle = std::move(o._handle);
        }
        return *this;
    }
    HttpTicket(const HttpTicket&) = delete;
    HttpTicket& operator=(const HttpTicket&) = delete;
    ~HttpTicket() { cancel(); }

    void cancel() {
        if (auto h = _handle.lock()) h->cancel();
        _handle.reset();
    }
    // True while the request runs.
    bool pending() const { return !_handle.expired(); }

private:
    std::weak_ptr<Handle> _handle;
};

using HttpCallback = std::function<void(HttpReply)>;

// A persistent keep-alive connection: the requests started on it share one
// connection while the server keeps it open. The caller sends one at a time.
class HttpLink {
public:
    virtual ~HttpLink() = default;
    [[nodiscard]] virtual HttpTicket post(HttpRequest request, HttpCallback done) = 0;
    // Closes the held connection; the next request opens a new one.
    virtual void drop() = 0;
};

// The platform's HTTP client. Callbacks run only from poll(), which the app
// calls once a frame on the main thread. TLS peers and host names are always
// verified; redirects are not followed; replies over max_reply_bytes fail.
class Http {
public:
    virtual ~Http() = default;
    // A one-shot request on a connection of its own, closed after the reply.
    [[nodiscard]] virtual HttpTicket post(HttpRequest request, HttpCallback done) = 0;
    virtual std::unique_ptr<HttpLink> open_link() = 0;
    virtual void poll() = 0;

    // Null when no backend runs.
    static Http* current() { return _current; }
    static void set_current(Http* http) { _current = http; }

private:
    static inline Http* _current = nullptr;
};

}  // namespace quill
