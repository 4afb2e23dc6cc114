/*
 * Takes the lobby server's base address apart, then sends JSON posts to it one at a time over a
 * connection that is kept open. post queues an entry and start_next moves the front one into
 * _current; send puts it on the wire, and the reply either leads to one more try on a fresh
 * connection or reaches finish, which hands the classified record to the caller and starts the
 * next. _busy is the state that holds this chain to a single request.
 */
#include "net/mp_link.h"

#include <utility>

#include "engine/ascii.h"
#include "net/mp_api.h"

namespace quill {

namespace {

constexpr std::string_view HTTP = "http://";
constexpr std::string_view HTTPS = "https://";

// Besides blanks and control characters, refuses those that would shift where the host ends once
// url_for puts it into a URL, such as '@' or '/'.
bool bad_host_char(char c) {
    auto u = static_cast<unsigned char>(c);
    return u <= 0x20 || u == 0x7F || c == '@' || c == '/' || c == '\\' || c == '?' || c == '#' || c == '[' || c == ']';
}

// Whole decimal port, 1 to 65535.
std::optional<int> parse_port(std::string_view s) {
    // Five digits at most keep v within 99999, so the int cannot overflow before the range check.
    if (s.empty() || s.size() > 5) return std::nullopt;
    int v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    if (v < 1 || v > 65535) return std::nullopt;
    return v;
}

}  // namespace

std::string MpAddress::url_for(std::string_view script) const {
    std::string url(tls ? HTTPS : HTTP);
    // parse_address lets a colon into a host only for an IPv6 address and strips its brackets, so
    // they go back here: ::1 becomes [::1].
    if (host.find(':') != std::string::npos) {
        url += "[" + host + "]";
    } else {
        url += host;
    }
    url += ":" + std::to_string(port);
    url += prefix;
    // A prefix of "/game" and a script "list" give "/game/list.php"; the prefix "/" gains no
    // second slash.
    if (url.back() != '/') url += '/';
    url += script;
    url += ".php";
    return url;
}

Result<MpAddress> MpLink::parse_address(std::string_view base) {
    MpAddress a;
    std::string_view rest = base;
    if (rest.starts_with(HTTPS)) {
        a.tls = true;
        rest.remove_prefix(HTTPS.size());
    } else if (rest.starts_with(HTTP)) {
        rest.remove_prefix(HTTP.size());
    } else {
        return fail("the server address has no http:// or https:// in front");
    }
    size_t slash = rest.find('/');
    // Without a slash the position is npos, and substr then takes the whole rest as the authority.
    std::string_view authority = rest.substr(0, slash);
    a.prefix = slash == std::string_view::npos ? "/" : std::string(rest.substr(slash));
    for (char c : a.prefix) {
        auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7F) return fail("the server address has a blank or control character in its path");
    }

    std::string_view host = authority;
    std::string_view port;
    bool has_port = false;
    if (authority.starts_with('[')) {
        // An IPv6 address is written in brackets, so its colons are not a port.
        size_t close = authority.find(']');
        if (close == std::string_view::npos) return fail("the server address has an unclosed '['");
        host = authority.substr(1, close - 1);
        std::string_view after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after[0] != ':') return fail("the server address has text after its ']'");
            port = after.substr(1);
            has_port = true;
        }
        if (host.empty()) return fail("the server address has no host");
        for (char c : host) {
            bool hex = (c >= '0' && c <= '9') || (Ascii::lower(c) >= 'a' && Ascii::lower(c) <= 'f');
            if (!hex && c != ':' && c != '.') return fail("the server address has a bad IPv6 address");
        }
    } else {
        size_t colon = authority.rfind(':');
        if (colon != std::string_view::npos) {
            // First and last colon differ when there are several, as in ::1:80, where the port
            // could not be told from the address.
            if (authority.find(':') != colon) return fail("an IPv6 server address must be written in brackets");
            host = authority.substr(0, colon);
            port = authority.substr(colon + 1);
            has_port = true;
        }
        if (host.empty()) return fail("the server address has no host");
        for (char c : host) {
            if (bad_host_char(c)) return fail("the server address has a character a host name cannot hold");
        }
    }
    if (has_port) {
        std::optional<int> p = parse_port(port);
        if (!p) return fail("the server address has a bad port");
        a.port = *p;
    } else {
        a.port = a.tls ? 443 : 80;
    }
    a.host = std::string(host);
    return a;
}

bool MpLink::should_retry(const HttpReply& reply, bool fresh_try) {
    // Only a request that found no answer at all on an old connection: a
    // time-out, an oversized reply or a response that broke off midway may
    // have reached the server, and a fresh connection fails for real.
    return !fresh_try && reply.outcome == HttpOutcome::Failed && reply.reused_connection && reply.status == 0;
}

MpLink::MpLink(Http& http, MpAddress address) : _http(http), _address(std::move(address)) {}

MpLink::~MpLink() = default;

std::unique_ptr<MpLink> MpLink::setup(Http& http, std::string_view base) {
    Result<MpAddress> a = parse_address(base);
    if (!a) return nullptr;
    return std::make_unique<MpLink>(http, std::move(*a));
}

void MpLink::post(std::string script, std::string body, double timeout_seconds, Done done) {
    _waiting.push_back(Post{std::move(script), std::move(body), timeout_seconds, std::move(done)});
    if (!_busy) start_next();
}

// Posts still waiting are dropped without their callbacks being called.
void MpLink::close() {
    _ticket.cancel();
    if (_link) _link->drop();
    _busy = false;
    _waiting.clear();
}

void MpLink::start_next() {
    if (_busy || _waiting.empty()) return;
    _current = std::move(_waiting.front());
    _waiting.pop_front();
    _busy = true;
    send(false);
}

void MpLink::send(bool fresh) {
    if (!_link) {
        _link = _http.open_link();
        fresh = true;  // nothing to reuse yet, so a failure is final
    }
    HttpRequest req;
    req.url = _address.url_for(_current.script);
    // Copied, not moved, because a second try builds its request from _current again.
    req.body = _current.body;
    req.headers = {"Content-Type: application/json", "Connection: keep-alive"};
    req.timeout_seconds = _current.timeout;
    req.fresh_connection = fresh;
    _ticket = _link->post(std::move(req), [this, fresh](HttpReply reply) {
        // send(true) makes the next reply fail this test, so a post goes out twice at most.
        if (should_retry(reply, fresh)) {
            ++_retries;
            _link->drop();
            send(true);
            return;
        }
        finish(reply);
    });
}

void MpLink::finish(const HttpReply& reply) {
    // The request is over before its callback runs, so the callback may post again.
    Done done = std::move(_current.done);
    _current = Post{};
    _busy = false;
    JsonValue record = MpApi::classify(reply);
    // A local weak pointer, so it can still be asked after done has run, even if done destroyed
    // the link and its members.
    std::weak_ptr<int> alive = _life;
    if (done) done(record);
    // If done posted something, that call has already started the front of the queue; start_next
    // then finds _busy set and returns.
    if (!alive.expired()) start_next();
}

}  // namespace quill
