/*
 * Sends HTTP posts through curl's multi interface, making progress only while poll is called. One
 * Multi serves single posts and each open link has its own, so a link can reuse its connection;
 * the registry lists them for poll. A started transfer stays in its Multi's map until it finishes,
 * is cancelled or its Multi closes. Callbacks run from poll alone, after the Multis have been
 * read, and not for a cancelled transfer.
 */
#include "engine/sdl/curl_http.h"

#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <string>

#include "engine/log_sink.h"

namespace quill {

namespace {

struct Transfer : HttpTicket::Handle {
    CurlHttp::Multi* multi = nullptr;  // null once collected or cancelled
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    HttpCallback done;
    std::string body;
    std::size_t cap = 0;
    bool too_large = false;
    bool cancelled = false;
    HttpReply reply;

    ~Transfer() override {
        if (easy) curl_easy_cleanup(easy);
        if (headers) curl_slist_free_all(headers);
    }
    void cancel() override;
};

// Returning fewer bytes than offered makes curl abort with a write error; the flag tells finish
// the real cause. With a cap of 1000 and 900 bytes held, a block of 200 is refused whole, while
// one of 100 still fits.
size_t write_body(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    if (t->body.size() + n > t->cap) {
        t->too_large = true;
        return 0;  // aborts the transfer
    }
    t->body.append(data, n);
    return n;
}

// curl takes 0 as no time limit, so zero, negative and non-finite values give 1 ms. The cap of one
// day is 86400000 ms, which fits a 32-bit long.
long millis(double seconds) {
    if (!std::isfinite(seconds) || seconds <= 0) return 1;
    return static_cast<long>(std::min(seconds, 86400.0) * 1000.0);
}

}  // namespace

struct CurlHttp::Multi {
    CURLM* handle = nullptr;
    std::map<CURL*, std::shared_ptr<Transfer>> live;
    bool one_shot = false;

    explicit Multi(bool one_shot_) : one_shot(one_shot_) { open(); }
    ~Multi() { close(); }

    void open() {
        handle = curl_multi_init();
        if (handle && !one_shot) curl_multi_setopt(handle, CURLMOPT_MAXCONNECTS, 1L);
    }
    // Easy handles must leave the multi handle before it is cleaned up. Clearing `multi` keeps a
    // later cancel() from reaching into a closed Multi. The callbacks of these transfers do not
    // run.
    void close() {
        for (auto& [easy, t] : live) {
            curl_multi_remove_handle(handle, easy);
            t->multi = nullptr;
            t->cancelled = true;
        }
        live.clear();
        if (handle) curl_multi_cleanup(handle);
        handle = nullptr;
    }

    HttpTicket start(HttpRequest request, HttpCallback done) {
        auto t = std::make_shared<Transfer>();
        t->done = std::move(done);
        t->cap = request.max_reply_bytes;
        t->easy = handle ? curl_easy_init() : nullptr;
        if (!t->easy) {
            // Reported on the next poll like any failure, never from inside post().
            t->reply.outcome = HttpOutcome::Failed;
            t->reply.error = "cannot start a transfer";
            failed_at_start.push_back(t);
            return HttpTicket(t);
        }
        CURL* e = t->easy;
        curl_easy_setopt(e, CURLOPT_URL, request.url.c_str());
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        // The size must be set before COPYPOSTFIELDS, which copies that many bytes at once; the
        // body may then hold NUL bytes, and `request` may go when start returns.
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, request.body.c_str());
        for (const std::string& h : request.headers) t->headers = curl_slist_append(t->headers, h.c_str());
        // curl would add "Expect: 100-continue" to larger bodies and wait for it.
        t->headers = curl_slist_append(t->headers, "Expect:");
        // curl does not copy this list, so the Transfer owns it and frees it after the easy
        // handle.
        curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, millis(request.timeout_seconds));
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
        // Stops early when the server announces the size; write_body catches replies that do not.
        curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.max_reply_bytes));
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, write_body);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
        if (one_shot) {
            curl_easy_setopt(e, CURLOPT_FORBID_REUSE, 1L);
            curl_easy_setopt(e, CURLOPT_FRESH_CONNECT, 1L);
        } else if (request.fresh_connection) {
            curl_easy_setopt(e, CURLOPT_FRESH_CONNECT, 1L);
        }
        if (curl_multi_add_handle(handle, e) != CURLM_OK) {
            t->reply.error = "cannot start a transfer";
            failed_at_start.push_back(t);
            return HttpTicket(t);
        }
        t->multi = this;
        live.emplace(e, t);
        return HttpTicket(t);
    }

    void cancel(Transfer* t) {
        auto it = live.find(t->easy);
        if (it == live.end()) return;
        // The map may hold the last reference, and `t` is still used after the erase.
        std::shared_ptr<Transfer> keep = it->second;
        curl_multi_remove_handle(handle, t->easy);
        live.erase(it);
        t->multi = nullptr;
        t->cancelled = true;
    }

    // Moves finished transfers into `out` without running their callbacks.
    void collect(std::vector<std::shared_ptr<Transfer>>& out) {
        for (auto& t : failed_at_start) out.push_back(std::move(t));
        failed_at_start.clear();
        if (!handle || live.empty()) return;
        int running = 0;
        curl_multi_perform(handle, &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(handle, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            auto it = live.find(msg->easy_handle);
            if (it == live.end()) continue;
            std::shared_ptr<Transfer> t = it->second;
            live.erase(it);
            // Must come before the handle is removed, since `msg` is not valid after that.
            finish(*t, msg->data.result);
            curl_multi_remove_handle(handle, t->easy);
            t->multi = nullptr;
            out.push_back(std::move(t));
        }
    }

    static void finish(Transfer& t, CURLcode code) {
        HttpReply& r = t.reply;
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &r.status);
        long connects = 0;
        curl_easy_getinfo(t.easy, CURLINFO_NUM_CONNECTS, &connects);
        r.reused_connection = connects == 0;
        if (code == CURLE_OK) {
            r.outcome = HttpOutcome::Done;
            r.body = std::move(t.body);
        } else if (t.too_large || code == CURLE_FILESIZE_EXCEEDED) {
            // Tested before the remaining codes because a stop by write_body arrives as a write
            // error.
            r.outcome = HttpOutcome::TooLarge;
            r.error = "the reply is too large";
        } else if (code == CURLE_OPERATION_TIMEDOUT) {
            r.outcome = HttpOutcome::TimedOut;
            r.error = curl_easy_strerror(code);
        } else {
            r.outcome = HttpOutcome::Failed;
            r.error = curl_easy_strerror(code);
        }
    }

    std::vector<std::shared_ptr<Transfer>> failed_at_start;
};

// Also works on a collected transfer: `multi` is null by then, and the flag makes poll skip the
// callback. Nothing may follow the inner call, which can drop the last reference to this object.
void Transfer::cancel() {
    cancelled = true;
    if (multi) multi->cancel(this);
}

namespace {

class CurlLink : public HttpLink {
public:
    explicit CurlLink(std::weak_ptr<CurlHttp::Registry> registry)
        : _multi(std::make_unique<CurlHttp::Multi>(false)), _registry(std::move(registry)) {
        if (auto r = _registry.lock()) r->multis.push_back(_multi.get());
    }
    ~CurlLink() override {
        // Taken off the list before the Multi is destroyed, so poll does not find a dangling
        // pointer. The weak pointer lets a link outlive its CurlHttp.
        if (auto r = _registry.lock()) std::erase(r->multis, _multi.get());
    }

    HttpTicket post(HttpRequest request, HttpCallback done) override {
        return _multi->start(std::move(request), std::move(done));
    }
    // Transfers in flight are cancelled and the kept connection is closed; later posts use a new
    // multi handle.
    void drop() override {
        _multi->close();
        _multi->open();
    }

private:
    std::unique_ptr<CurlHttp::Multi> _multi;
    std::weak_ptr<CurlHttp::Registry> _registry;
};

std::once_flag curl_started;

}  // namespace

CurlHttp::CurlHttp() {
    std::call_once(curl_started, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    _one_shots = std::make_unique<Multi>(true);
    _registry = std::make_shared<Registry>();
    _registry->multis.push_back(_one_shots.get());
}

// Defined here because destroying the unique_ptr needs the complete Multi.
CurlHttp::~CurlHttp() = default;

HttpTicket CurlHttp::post(HttpRequest request, HttpCallback done) {
    return _one_shots->start(std::move(request), std::move(done));
}

std::unique_ptr<HttpLink> CurlHttp::open_link() { return std::make_unique<CurlLink>(_registry); }

void CurlHttp::poll() {
    // All finished transfers are collected first: a callback may drop a link
    // and with it a multi handle still to be read.
    std::vector<std::shared_ptr<Transfer>> done;
    std::vector<Multi*> multis = _registry->multis;
    for (Multi* m : multis) m->collect(done);
    for (auto& t : done) {
        // An earlier callback in this loop may have cancelled this one.
        if (t->cancelled || !t->done) continue;
        HttpCallback cb = std::move(t->done);
        if (t->reply.outcome != HttpOutcome::Done) LogSink::instance().write(LogLevel::Info, "http: " + t->reply.error);
        cb(std::move(t->reply));
    }
}

// Counts what poll has not collected yet, so a callback does not see its own batch here.
int CurlHttp::pending() const {
    int n = 0;
    for (Multi* m : _registry->multis) n += static_cast<int>(m->live.size() + m->failed_at_start.size());
    return n;
}

}  // namespace quill
