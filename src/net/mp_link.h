#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/http.h"
#include "engine/json.h"
#include "engine/result.h"

namespace quill {

// A base address taken apart for one persistent connection.
struct MpAddress {
    std::string host;  // an IPv6 address without its brackets
    int port = 0;
    bool tls = false;
    std::string prefix;  // the path, "/" when there is none

    // scheme://host:port/prefix + script + ".php"
    std::string url_for(std::string_view script) const;
};

// One keep-alive connection to the lobby server carrying one request at a
// time; later posts wait their turn. A request that fails on a connection an
// earlier request opened (the server may have closed it while idle) is sent
// once more on a fresh connection; a failure on a fresh connection is final.
class MpLink {
public:
    using Done = std::function<void(const JsonValue&)>;

    MpLink(Http& http, MpAddress address);
    ~MpLink();
    MpLink(const MpLink&) = delete;
    MpLink& operator=(const MpLink&) = delete;

    // Null when the base is not an address a connection can be opened to.
    static std::unique_ptr<MpLink> setup(Http& http, std::string_view base);
    static Result<MpAddress> parse_address(std::string_view base);
    // Whether a failed try goes out again on a fresh connection.
    static bool should_retry(const HttpReply& reply, bool fresh_try);

    // The reply record of the server or "network" / "server" (see MpApi::classify).
    void post(std::string script, std::string body, double timeout_seconds, Done done);
    void close();

    const MpAddress& address() const { return _address; }
    bool busy() const { return _busy; }
    int queued() const { return static_cast<int>(_waiting.size()); }
    // Tries that went out again on a fresh connection, for tests and benchmarks.
    int retries() const { return _retries; }

private:
    struct Post {
        std::string script;
        std::string body;
        double timeout = 20.0;
        Done done;
    };
    void start_next();
    void send(bool fresh);
    void finish(const HttpReply& reply);

    Http& _http;
    MpAddress _address;
    std::unique_ptr<HttpLink> _link;
    std::deque<Post> _waiting;
    Post _current;
    bool _busy = false;
    int _retries = 0;
    HttpTicket _ticket;
    // Lets a reply's callback end the link without the link touching itself afterwards.
    std::shared_ptr<int> _life = std::make_shared<int>(0);
};

}  // namespace quill
