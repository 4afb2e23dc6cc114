/*
 * Stands in for the network in tests: a post made directly or through a link ends in the same
 * private add, which records the request and returns a ticket over that very record. The test then
 * picks a record from the list and ends it through answer, which the JSON and failure helpers also
 * use, and the callback runs inside that call.
 */
#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/http.h"
#include "engine/json.h"

namespace quill::test {

// Http that sends nothing: requests wait in a list until the test answers
// them. Dropped tickets show as cancelled; answers go to live requests only.
class FakeHttp : public Http {
public:
    // Serves as both the ticket's handle and the test's record. Shared ownership keeps it readable
    // in the list after the ticket has gone.
    struct Sent : HttpTicket::Handle {
        HttpRequest request;
        HttpCallback done;
        bool on_link = false;
        int link = -1;
        bool cancelled = false;
        bool answered = false;
        void cancel() override { cancelled = true; }
        // Parsed anew on each call; a body that isn't JSON gives a default value, and the action
        // then reads as empty.
        JsonValue body() const { return Json::parse(request.body).value_or(JsonValue()); }
        std::string action() const { return Json::get_string(body(), "action", ""); }
    };

    // Refers back to the FakeHttp that opened it, which must therefore outlive the link.
    class Link : public HttpLink {
    public:
        Link(FakeHttp& owner, int id) : _owner(owner), _id(id) {}
        HttpTicket post(HttpRequest request, HttpCallback done) override {
            return _owner.add(std::move(request), std::move(done), _id);
        }
        // Counts the call and nothing more: requests posted on the link stay open.
        void drop() override { ++_owner.drops; }

    private:
        FakeHttp& _owner;
        int _id;
    };

    HttpTicket post(HttpRequest request, HttpCallback done) override {
        return add(std::move(request), std::move(done), -1);
    }
    // Links are numbered from 0 in opening order, which leaves -1 to mark a direct post.
    std::unique_ptr<HttpLink> open_link() override { return std::make_unique<Link>(*this, links_opened++); }
    void poll() override {}

    // Requests neither answered nor cancelled, oldest first.
    std::vector<std::shared_ptr<Sent>> open() const {
        std::vector<std::shared_ptr<Sent>> out;
        for (auto& s : sent)
            if (!s->cancelled && !s->answered) out.push_back(s);
        return out;
    }
    // May be a request already answered or cancelled, and is null before the first post; answer
    // ignores all three.
    std::shared_ptr<Sent> last() const { return sent.empty() ? nullptr : sent.back(); }

    static void answer(const std::shared_ptr<Sent>& s, HttpReply reply) {
        if (!s || s->cancelled || s->answered) return;
        // Marked and emptied before the callback runs, so a callback that answers the same request
        // again finds it closed.
        s->answered = true;
        HttpCallback cb = std::move(s->done);
        cb(std::move(reply));
    }
    static void answer_json(const std::shared_ptr<Sent>& s, const JsonValue& body, long status = 200) {
        HttpReply r;
        // The outcome is Done even for an error status such as 500, since the exchange itself
        // completed.
        r.outcome = HttpOutcome::Done;
        r.status = status;
        r.body = Json::dump(body);
        answer(s, std::move(r));
    }
    static void fail(const std::shared_ptr<Sent>& s, HttpOutcome outcome = HttpOutcome::Failed, bool reused = false) {
        HttpReply r;
        r.outcome = outcome;
        r.reused_connection = reused;
        answer(s, std::move(r));
    }

    std::vector<std::shared_ptr<Sent>> sent;
    int links_opened = 0;
    int drops = 0;

private:
    HttpTicket add(HttpRequest request, HttpCallback done, int link) {
        auto s = std::make_shared<Sent>();
        s->request = std::move(request);
        s->done = std::move(done);
        s->on_link = link >= 0;
        s->link = link;
        sent.push_back(s);
        return HttpTicket(s);
    }
};

}  // namespace quill::test
