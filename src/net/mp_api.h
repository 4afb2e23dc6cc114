#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/http.h"
#include "engine/json.h"
#include "engine/node.h"
#include "engine/signal.h"

namespace quill {

class MpLink;

// The player's online session with the lobby server: address, token,
// nickname, room and challenge; every request, the heartbeat and the chat and
// relay loops.
//
// Lifetime: every request, pause and loop belongs to the object. Requests are
// held as tickets and cancelled when it goes, pauses live in its own list,
// and the loops end by generation number, so nothing it started calls back
// after it has been destroyed. Callers' callbacks are held by its requests
// and go with them; a page that can close first guards its own callback.
class MpApi : public Node {
public:
    using Done = std::function<void(const JsonValue&)>;

    static constexpr int VERSION = 1;
    static constexpr double PING_EVERY = 5.0;
    static constexpr std::string_view CFG = "multiplayer.cfg";
    static constexpr std::string_view SECTION = "mp";
    static constexpr std::string_view TOKEN_KEY = "last_token";
    static constexpr int DEFAULT_POLL_WAIT = 8;
    static constexpr int MAX_POLL_WAIT = 15;
    static constexpr std::size_t MAX_REPLY_BYTES = 512u << 10;
    static constexpr int MAX_REPLY_DEPTH = 16;
    static constexpr int MAX_RELAY_BATCH = 30;
    static constexpr int REPORT_TRIES = 6;
    static constexpr double REPORT_RETRY = 2.0;
    static constexpr int END_COPIES = 3;

    // Null http means Http::current() at each request.
    explicit MpApi(Http* http = nullptr);
    ~MpApi() override;

    std::string base;
    std::string token;
    std::string nick;
    std::string cc = "XX";
    std::optional<JsonValue> room;
    std::optional<JsonValue> challenge;
    int online = 0;
    bool keep_alive = false;
    bool connected = true;
    int poll_wait = DEFAULT_POLL_WAIT;

    Signal<const std::optional<JsonValue>&> room_changed;
    Signal<int> online_changed;
    Signal<const std::optional<JsonValue>&> challenge_changed;
    Signal<int64_t, const JsonValue&> chat_received;
    Signal<const JsonValue&> relay_received;
    Signal<const std::string&> lost;

    // "register" is a word of the language, hence the name.
    void register_nick(std::string_view wanted, Done done = {});
    void list(Done done = {});
    void stats(Done done = {});
    void challenge_player(std::string_view target, int64_t seed, Done done = {});
    void accept_challenge(int64_t room_id, Done done = {});
    void decline_challenge(int64_t room_id, Done done = {});
    void leave(Done done = {});
    void finish(std::string_view winner, std::string_view reason, std::optional<int64_t> stock, Done done = {});
    // The end of a match, sent to the end even after the match is gone:
    // the loser's END_COPIES "end" messages and its "finish" for the
    // winner's role, or the winner's own "finish" with its resources left.
    // Each step tries up to REPORT_TRIES times, REPORT_RETRY seconds apart;
    // close_down waits for them.
    void end_game(std::string_view winner, std::string_view reason);
    void report_win(int64_t room_id, std::string_view winner, std::string_view reason, int64_t stock);
    int reports_pending() const { return _reports_pending; }
    void send_chat(int64_t room_id, std::string_view text, Done done = {});
    // msgs: an array of 1 to MAX_RELAY_BATCH {"kind","data"} records.
    void send_relay_batch(const JsonValue& msgs, Done done = {});
    void resume_session(std::string_view token, std::string_view nickname, std::string_view country, int64_t room_id,
                        int64_t wait, Done done = {});

    void set_beat_interval(double seconds);
    double beat_interval() const { return _beat_period; }
    bool heartbeat_running() const { return _beat_running; }
    void start_chat(int64_t room_id);
    void stop_chat();
    void start_relay(bool from_now);
    void stop_relay();
    void shutdown();
    void close_down();

    // Runs the heartbeat and the pauses of the loops on the clock.
    void process(double real_dt) override;

    // Settings of multiplayer.cfg in private storage. The token lives in the
    // credential store, bound to the address it came from.
    static std::string saved(std::string_view key, std::string_view def);
    static bool save_value(std::string_view key, std::string_view value);
    // The stored token when it came from this base, else empty.
    static std::string stored_token(std::string_view for_base);
    static bool store_token(std::string_view for_base, std::string_view value);

    static std::string server_url();
    static std::string normalize_url(std::string_view url);
    // The text shown for a code, translated, the code only ever an argument.
    static std::string error_text(std::string_view code);
    static std::string safe(std::string_view text, std::size_t max_length = 200);
    static int clamp_poll_wait(const JsonValue& reply);

    // A transfer's outcome as the reply record the callers read.
    static JsonValue classify(const HttpReply& reply);
    static JsonValue failure(std::string_view code);
    static bool ok(const JsonValue& reply);
    static std::string error_code(const JsonValue& reply);

    // For tests: heartbeats failed in a row, and requests under way.
    int failed_beats() const { return _failed_beats; }
    int requests_in_flight() const { return static_cast<int>(_requests.size()); }
    MpLink* send_link() const { return _send_link.get(); }
    MpLink* poll_link() const { return _poll_link.get(); }
    // The id of the last relay batch sent; the server drops a batch it has seen.
    const std::string& last_batch_id() const { return _batch_id; }

private:
    void request(std::string_view script, std::string_view action, JsonValue fields, double timeout, Done done);
    JsonValue envelope(std::string_view action, JsonValue fields) const;
    void set_room(std::optional<JsonValue> r);
    void set_challenge(std::optional<JsonValue> c);
    static std::optional<JsonValue> record(const JsonValue& reply, std::string_view key);
    void start_heartbeat();
    void stop_heartbeat();
    void beat();
    void lose(const std::string& reason);
    void after(double seconds, std::function<void()> fn);
    void chat_step(int64_t generation, int64_t room_id, bool first = false);
    void relay_step(int64_t generation);
    void send_end(std::string winner, std::string reason, int tries_left);
    void send_finish(int64_t room_id, std::string winner, std::string reason, std::optional<int64_t> stock,
                     int tries_left);
    bool make_links();
    Http* http() const;

    Http* _http = nullptr;
    std::map<uint64_t, HttpTicket> _requests;
    uint64_t _next_request = 1;

    struct Pause {
        int64_t due_us = 0;
        std::function<void()> fn;
    };
    std::vector<Pause> _pauses;

    bool _beat_running = false;
    bool _beat_in_flight = false;
    double _beat_period = PING_EVERY;
    int64_t _next_beat_us = 0;
    int _failed_beats = 0;

    std::string _room_text;
    std::string _challenge_text;

    int64_t _chat_generation = 0;
    int64_t _chat_last = 0;
    int64_t _relay_generation = 0;
    int64_t _relay_last = 0;
    std::string _batch_prefix;
    int64_t _batch_count = 0;
    std::string _batch_id;

    bool _free_after_logout = false;
    int _reports_pending = 0;
    std::unique_ptr<MpLink> _send_link;
    std::unique_ptr<MpLink> _poll_link;
    // Callbacks of the links and of signal slots may end the object.
    std::shared_ptr<int> _life = std::make_shared<int>(0);
};

}  // namespace quill
