#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json.h"
#include "engine/node.h"
#include "engine/ref.h"
#include "engine/signal.h"
#include "engine/vec2.h"
#include "net/mp_chat_log.h"
#include "net/mp_hit_reader.h"
#include "net/mp_relay_reader.h"

namespace quill {

class GameMap;
class MapBuilding;
class MapObject;
class MpApi;

// The running online match on this device. There is no lockstep: both
// devices generate the same map from the room's seed, each simulates only
// its own player's objects and sends snapshots of them through the
// server's relay; the other device shows them as ghosts of seat GHOST_TEAM
// (MpRelayReader keeps them). Damage done to a ghost goes back to its owner
// as a hit report, applied there within fixed budgets (MpHitReader).
//
// Main makes it for an online match after the camera and the controller and
// before the display, and calls `begin` once; from then on the map holds it
// in its `mp` field and runs at speed 1 whatever the pause. Everything runs
// on the main loop, in real time (`process`).
//
// Lifetime: a child of Main, so it ends with the match scene. The session
// (MpApi) lives at the root of the app and outlives it; the match holds it
// weakly and disconnects its slots when it goes. Requests it starts for the
// end of the match (end_game, report_win) belong to the session, so they
// are still sent after the match scene has gone.
class MpMatch : public Node {
public:
    // What a relay batch's sender answers with (the server's reply record).
    using Reply = std::function<void(const JsonValue& reply)>;
    // Sends one batch of 1 to BATCH_MAX {"kind","data"} messages. The
    // session's send_relay_batch unless set (tests wire two matches).
    using Sender = std::function<void(const JsonValue& msgs, Reply done)>;

    static constexpr int SIZE = 144;      // cells on a side of every online map
    static constexpr int GHOST_TEAM = 1;  // the seat the other player's objects stand on
    static constexpr double SNAP_UNITS = 0.33;
    static constexpr double SNAP_BUILDINGS = 0.7;
    static constexpr double FLUSH = 0.05;
    static constexpr double PING_EVERY = 3.0;
    static constexpr double PING_FIRST = 1.0;  // the ping timer's start: the first goes after 2 s
    static constexpr double SAVE_EVERY = 15.0;
    static constexpr double RATE_WINDOW = 2.0;
    static constexpr double CHAT_LIVE_AFTER = 3.0;
    static constexpr int CHUNK = 110;     // rows per sent snapshot message
    static constexpr int BATCH_MAX = 30;  // messages per relay batch
    static constexpr int MSG_OVERHEAD = 60;
    static constexpr int PENDING_HITS_MAX = 200;
    static constexpr int PENDING_HITS_DROP = 100;
    static constexpr int64_t RTT_MAX_MS = 30000;
    static constexpr double RTT_FOLLOW = 0.4;
    static constexpr int END_COPIES = 3;
    static constexpr int MAX_ROWS = MpRelayReader::MAX_ROWS;
    static constexpr int MAX_HITS = MpHitReader::MAX_HITS;
    static constexpr double HIT_MAX = MpHitReader::HIT_MAX;
    static constexpr double HIT_BUDGET = MpHitReader::HIT_BUDGET;

    // How the match ended for this side.
    enum class End { None, Victory, Defeat };

    // A map, the session (none in tests and offline runs), 0 for the host or
    // 1 for the guest, and whether the match was taken up again.
    MpMatch(GameMap& map, MpApi* api, int slot, bool resumed);
    ~MpMatch() override;

    // The two start cells of a generated map, the host's first; draws
    // nothing from the map's stream.
    static std::array<Vec2i, 2> starts(const GameMap& map);

    GameMap* map = nullptr;
    Ref<MpApi> api;
    int slot = 0;
    int64_t room_id = 0;
    bool over = false;
    bool resumed = false;
    End result = End::None;
    std::string end_reason;  // "town_destroyed", "left", "opponent_left", "closed", "disconnected"

    // Figures the display reads every frame.
    double rtt_ms = -1.0;
    double up_bps = 0.0;
    double down_bps = 0.0;
    int64_t total_bytes = 0;
    double silence = 0.0;
    int unread = 0;
    MpChatLog chat_log;

    // Each new chat line of the other player once the chat is live:
    // nickname, country code and text, all cleaned.
    Signal<const std::string&, const std::string&, const std::string&> chat_line;

    // Replaces the session as the way batches go out.
    Sender sender;
    // The saved-game document of the match for the resume file (Main sets
    // it: the saved game lives above this library).
    std::function<JsonValue()> game_snapshot;
    static constexpr std::size_t MAX_DATA_BYTES = 256u << 10;  // of one received message
    static constexpr std::size_t PING_DATA_MAX = 24;
    // A resumed side numbers afresh this far above its saved next number.
    static constexpr int RESUME_GAP = 1000;
    static constexpr int64_t MAX_NEXT = 1000000000;

    std::string role() const { return slot == 0 ? "host" : "guest"; }
    std::string other_role() const { return slot == 0 ? "guest" : "host"; }
    // Connected when there is no session or the session counts as connected.
    bool online() const;

    // Starts the relay for a new match (both Town Centers, next number 2) or
    // a resumed one (none, the saved next number plus 1000).
    void begin(MapBuilding* own_tc, MapBuilding* other_tc, int next = 2);
    // What the relay delivered: {"kind","data"} messages in order.
    void on_messages(const JsonValue& msgs);
    void process(double real_dt) override;

    // Queues the damage a ghost took for its owner.
    void report_hit(int nid, double amount, bool building);
    void send_chat(std::string_view text);
    // Gives the match up (a defeat, "left").
    void forfeit();
    // Forfeits when not over, stops the relay and closes the session down.
    void leave();
    // The room as the session holds it now (on room_changed, and when a
    // relay send was refused with "room_not_active").
    void check_room(const std::optional<JsonValue>& room);
    // The own defeat the map reported (its last Town Center fell).
    void on_own_defeat();

    // The resume file, written with a session only, before the end; the
    // valid record for this build's server (MpResume), and its deletion.
    void save_resume();
    static std::optional<JsonValue> resume_info();
    static void clear_resume();

    // Takes the snapshots now (tests; the timers call them otherwise).
    void snapshot_units();
    void snapshot_buildings();
    void flush();

    // For the display, tests and benchmarks.
    const MpRelayReader& ghosts() const { return _ghosts; }
    const MpHitReader& hits_in() const { return _hits; }
    int next_number() const { return _next; }
    size_t queued() const { return _queue.size(); }
    size_t pending_hits() const { return _pending_hits.size(); }
    bool batch_in_flight() const { return _in_flight; }
    bool chat_live() const { return _chat_live; }
    // A chat delivery for the match room (the session's chat_received).
    void on_chat(int64_t room, const JsonValue& lines);

private:
    struct Queued {
        std::string kind;
        std::string data;
    };
    void _queue_msg(std::string kind, std::string data);
    void _drop_queued(std::string_view kind);
    void _apply_data(const std::string& kind, const std::string& data);
    void _apply_hits(const JsonValue& rows);
    void _on_pong(const std::string& data);
    void _finish(End end, std::string_view cause);
    // The own defeats: the other side is told and the server gets its report.
    void _give_up(std::string_view reason);
    void _wire_session();
    int64_t _now_ms() const;
    int _number(MapObject& object);

    MpRelayReader _ghosts;
    MpHitReader _hits;
    std::deque<Queued> _queue;
    std::vector<JsonValue> _pending_hits;
    bool _in_flight = false;
    bool _begun = false;
    bool _chat_live = false;
    bool _flush_now = false;
    int _next = 2;
    double _clock = 0.0;  // real seconds since begin: the hit windows' clock
    double _t_units = 0.0;
    double _t_buildings = 0.0;
    double _t_flush = 0.0;
    double _t_ping = PING_FIRST;
    double _t_save = 0.0;
    double _t_chat = 0.0;
    double _window = 0.0;
    int64_t _window_up = 0;
    int64_t _window_down = 0;
    // Slots and callbacks of the session may outlive the match.
    std::shared_ptr<int> _life = std::make_shared<int>(0);
};

}  // namespace quill
