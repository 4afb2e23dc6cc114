/*
 * Runs one online match on the local map: it sends snapshots of units and buildings and the hits
 * scored on the other side, and applies what comes back to the ghosts and to its own objects.
 * begin has to run before process does anything; process then fills _queue on timers, and flush
 * sends it in batches. Incoming messages go through on_messages to _apply_data. Several paths can
 * end the match, and the over flag lets only the first count. Until then a resume record is saved
 * at intervals; ending with a session clears it.
 */
#include "net/mp_match.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/terrain_blend.h"
#include "engine/clock.h"
#include "engine/log_sink.h"
#include "net/mp_api.h"
#include "net/mp_resume.h"
#include "net/mp_snapshot_writer.h"
#include "units/foe_building.h"
#include "units/game_map.h"
#include "units/map_building.h"
#include "units/mob.h"

namespace quill {

namespace {

constexpr double FRACTION_NEAR = 0.28;
constexpr double FRACTION_FAR = 0.72;
constexpr int START_HALF = 9;  // the start place's dry square: the cell and 9 each way
constexpr int RECEIVED_DEPTH = 8;

bool wet(int terrain) {
    return terrain == TerrainBlend::WATER || terrain == TerrainBlend::SHALLOWS || terrain == TerrainBlend::BEACH;
}

bool dry_square(const GameMap& map, Vec2i c) {
    for (int y = c.y - START_HALF; y <= c.y + START_HALF; ++y) {
        for (int x = c.x - START_HALF; x <= c.x + START_HALF; ++x) {
            if (!map.in_bounds({x, y}) || wet(map.terrain_at({x, y}))) return false;
        }
    }
    return true;
}

// Walks square rings outward from wanted and returns the first centre whose square is dry; on a
// map of size 200, r goes up to 49. When no ring has one, wanted itself comes back, wet or not.
Vec2i start_near(const GameMap& map, Vec2i wanted) {
    for (int r = 0; r <= map.size / 4 - 1; ++r) {
        for (int dy = -r; dy <= r; ++dy) {
            for (int dx = -r; dx <= r; ++dx) {
                if (std::max(std::abs(dx), std::abs(dy)) != r) continue;
                const Vec2i c{wanted.x + dx, wanted.y + dy};
                if (dry_square(map, c)) return c;
            }
        }
    }
    return wanted;
}

}  // namespace

MpMatch::MpMatch(GameMap& m, MpApi* session, int slot_, bool resumed_)
    : map(&m), api(session), slot(slot_ == 1 ? 1 : 0), resumed(resumed_), _ghosts(m, GHOST_TEAM) {
    set_name("MpMatch");
    // The other side's units carry their seat's colour like its buildings.
    _ghosts.tint = [](Mob& ghost) { ghost.set_tint(&FoeBuilding::team_material(GHOST_TEAM)); };
}

// The map may go first (both are Main's children): the map's hook to the
// hits checks the match's life instead.
MpMatch::~MpMatch() = default;

// Depends on nothing but the map's seed, size and terrain, so equal maps give equal places. At
// size 200 an even seed asks for (56, 56) and (144, 144), an odd one for (56, 144) and (144, 56);
// start_near then moves each to dry ground.
std::array<Vec2i, 2> MpMatch::starts(const GameMap& map) {
    const bool odd = (map.world_seed % 2) != 0;
    const auto cell = [&](double fx, double fy) {
        return Vec2i{int(std::lround(fx * map.size)), int(std::lround(fy * map.size))};
    };
    const Vec2i host = odd ? cell(FRACTION_NEAR, FRACTION_FAR) : cell(FRACTION_NEAR, FRACTION_NEAR);
    const Vec2i guest = odd ? cell(FRACTION_FAR, FRACTION_NEAR) : cell(FRACTION_FAR, FRACTION_FAR);
    return {start_near(map, host), start_near(map, guest)};
}

bool MpMatch::online() const {
    const MpApi* s = api.get();
    return !s || s->connected;
}

int64_t MpMatch::_now_ms() const { return Clock::current().now_ms(); }

void MpMatch::begin(MapBuilding* own_tc, MapBuilding* other_tc, int next) {
    if (_begun || !map) return;
    _begun = true;
    map->mp = Ref<Node>(this);
    // own_tc takes number 1 below, so fresh numbers start at 2. With a larger next, own_tc is not
    // numbered here.
    _next = std::max(2, next);
    MpApi* s = api.get();
    room_id = s && s->room ? Json::get_int(*s->room, "id", 0) : 0;
    if (own_tc && _next == 2) map->number(*own_tc, 1);
    if (other_tc) _ghosts.adopt(*other_tc, 1);
    std::weak_ptr<int> alive = _life;
    map->hit_relay = [this, alive](int nid, double amount, bool building) {
        if (!alive.expired()) report_hit(nid, amount, building);
    };
    own(map->game_over.connect([this] { on_own_defeat(); }));
    if (s) _wire_session();
    save_resume();
}

void MpMatch::_wire_session() {
    MpApi& s = *api.get();
    s.keep_alive = true;
    own(s.relay_received.connect([this](const JsonValue& msgs) { on_messages(msgs); }));
    own(s.room_changed.connect([this](const std::optional<JsonValue>& room) { check_room(room); }));
    own(s.lost.connect([this](const std::string&) { _finish(End::Defeat, "disconnected"); }));
    own(s.chat_received.connect([this](int64_t room, const JsonValue& lines) { on_chat(room, lines); }));
    s.start_relay(resumed);
    if (room_id > 0) s.start_chat(room_id);
}

// ---- the frame ---------------------------------------------------------

void MpMatch::process(double dt) {
    // A NaN added to these sums would stay in them and make their comparisons fail from then on.
    if (!_begun || !std::isfinite(dt) || dt < 0.0) return;
    silence += dt;
    _clock += dt;
    _window += dt;
    if (_window >= RATE_WINDOW) {
        // The rate moves 60% of the way to the newest window: from 1000, a window at 2000 bytes
        // per second gives 0.4 * 1000 + 0.6 * 2000 = 1600.
        up_bps = 0.4 * up_bps + 0.6 * double(_window_up) / _window;
        down_bps = 0.4 * down_bps + 0.6 * double(_window_down) / _window;
        _window = 0.0;
        _window_up = _window_down = 0;
    }
    // Until the chat is live, on_chat stores lines without announcing them, so old lines are not
    // shown as new. The first delivery for this room or this time-out makes it live.
    if (!_chat_live) {
        _t_chat += dt;
        if (_t_chat >= CHAT_LIVE_AFTER) _chat_live = true;
    }
    // A finished match keeps working until its queue is empty, so messages already queued can
    // still leave.
    if (over && _queue.empty()) return;
    _t_flush += dt;
    if (!over) {
        _t_units += dt;
        _t_buildings += dt;
        _t_ping += dt;
        _t_save += dt;
        if (_t_units >= SNAP_UNITS) {
            _t_units = 0.0;
            snapshot_units();
        }
        if (_t_buildings >= SNAP_BUILDINGS) {
            _t_buildings = 0.0;
            snapshot_buildings();
        }
        if (_t_ping >= PING_EVERY) {
            _t_ping = 0.0;
            _queue_msg("ping", std::to_string(_now_ms()));
        }
        if (_t_save >= SAVE_EVERY) {
            _t_save = 0.0;
            save_resume();
        }
    }
    if (_t_flush >= FLUSH || _flush_now) {
        _t_flush = 0.0;
        _flush_now = false;
        if (!_pending_hits.empty()) {
            JsonValue rows = JsonValue::array();
            for (JsonValue& h : _pending_hits) rows.push_back(std::move(h));
            _pending_hits.clear();
            _queue_msg("hit", Json::dump(rows));
        }
        flush();
    }
}

// Numbers an object the first time a snapshot meets it and keeps that number afterwards, so later
// hits can name it.
int MpMatch::_number(MapObject& object) {
    if (object.nid <= 0) map->number(object, _next++);
    return object.nid;
}

void MpMatch::snapshot_units() {
    if (!map) return;
    // Parts still unsent from the previous snapshot are stale once a new one is written; dropping
    // them keeps a slow connection from piling them up.
    _drop_queued("u");
    for (std::string& part : MpSnapshotWriter::units(
             *map, [this](MapObject& o) { return _number(o); }, CHUNK)) {
        _queue_msg("u", std::move(part));
    }
}

void MpMatch::snapshot_buildings() {
    if (!map) return;
    _drop_queued("b");
    for (std::string& part : MpSnapshotWriter::buildings(
             *map, [this](MapObject& o) { return _number(o); }, CHUNK)) {
        _queue_msg("b", std::move(part));
    }
}

void MpMatch::_queue_msg(std::string kind, std::string data) { _queue.push_back({std::move(kind), std::move(data)}); }

void MpMatch::_drop_queued(std::string_view kind) {
    std::erase_if(_queue, [&](const Queued& q) { return q.kind == kind; });
}

void MpMatch::flush() {
    MpApi* s = api.get();
    // One batch at a time: while a reply is outstanding, messages wait in _queue and a later flush
    // picks them up.
    if (_queue.empty() || _in_flight || (!sender && !s)) return;
    JsonValue msgs = JsonValue::array();
    while (!_queue.empty() && msgs.size() < size_t(BATCH_MAX)) {
        Queued q = std::move(_queue.front());
        _queue.pop_front();
        const int64_t bytes = int64_t(q.data.size()) + MSG_OVERHEAD;
        _window_up += bytes;
        total_bytes += bytes;
        msgs.push_back({{"kind", std::move(q.kind)}, {"data", std::move(q.data)}});
    }
    // Set before sending, because a sender may call done before it returns, and the false written
    // there has to be the last word.
    _in_flight = true;
    std::weak_ptr<int> alive = _life;
    Reply done = [this, alive](const JsonValue& r) {
        if (alive.expired()) return;
        _in_flight = false;
        // A failed batch is not sent again: the next snapshots replace it.
        if (!over && MpApi::error_code(r) == "room_not_active") {
            const MpApi* held = api.get();
            check_room(held ? held->room : std::nullopt);
        }
    };
    if (sender) {
        sender(msgs, std::move(done));
    } else {
        s->send_relay_batch(msgs, std::move(done));
    }
}

// ---- receiving ---------------------------------------------------------

void MpMatch::on_messages(const JsonValue& msgs) {
    if (!msgs.is_array()) return;
    for (const JsonValue& m : msgs) {
        if (!m.is_object()) continue;
        const JsonValue* k = Json::get(m, "kind");
        const JsonValue* d = Json::get(m, "data");
        if (!k || !k->is_string()) continue;
        const std::string& kind = k->get_ref<const std::string&>();
        const std::string data = d && d->is_string() ? d->get<std::string>() : std::string();
        silence = 0.0;
        const int64_t bytes = int64_t(data.size()) + MSG_OVERHEAD;
        _window_down += bytes;
        total_bytes += bytes;
        _apply_data(kind, data);
    }
}

void MpMatch::_apply_data(const std::string& kind, const std::string& data) {
    if (kind == "end") {
        _finish(End::Victory, "town_destroyed");
        return;
    }
    if (kind == "ping") {
        // Echoed as it came, but only a tick count's worth of it.
        if (data.size() <= PING_DATA_MAX) {
            _queue_msg("pong", data);
            // Sends the pong on the next frame instead of after the full FLUSH interval, since the
            // wait would count into the other side's round trip.
            _flush_now = true;
        }
        return;
    }
    if (kind == "pong") {
        _on_pong(data);
        return;
    }
    // Pings and pongs are handled above even after the match is over; snapshots and hits matter
    // only while it runs. The size limit is checked before any parsing.
    if (over || data.size() > MAX_DATA_BYTES) return;
    if (kind != "u" && kind != "b" && kind != "hit") return;
    std::optional<JsonValue> doc = Json::parse(data, RECEIVED_DEPTH);
    if (!doc) return;
    if (kind == "u") {
        _ghosts.apply_units(*doc);
    } else if (kind == "b") {
        if (_ghosts.apply_buildings(*doc)) _finish(End::Victory, "town_destroyed");
    } else {
        _apply_hits(*doc);
    }
}

// The pong carries back this side's own clock reading, so the round trip needs no agreement
// between the two devices' clocks.
void MpMatch::_on_pong(const std::string& data) {
    int64_t sent = 0;
    const char* end = data.data() + data.size();
    auto [ptr, ec] = std::from_chars(data.data(), end, sent);
    if (ec != std::errc() || ptr != end) return;
    const int64_t rtt = _now_ms() - sent;
    if (rtt < 0 || rtt >= RTT_MAX_MS) return;
    // A negative rtt_ms stands for no sample yet, so the first one is taken whole; later ones move
    // the value by the share RTT_FOLLOW of the difference.
    rtt_ms = rtt_ms < 0.0 ? double(rtt) : rtt_ms + RTT_FOLLOW * (double(rtt) - rtt_ms);
}

void MpMatch::_apply_hits(const JsonValue& rows) {
    if (!rows.is_array() || !map) return;
    const auto target_ok = [this](int nid) {
        MapObject* o = map->by_nid(nid);
        // Only what a ghost of the other side could have struck.
        return MapObject::valid(o) && !o->ghost && o->team == 0 && _ghosts.in_reach(*o);
    };
    for (const MpHitReader::Hit& hit : _hits.read(rows, _clock, target_ok)) {
        // read has tested every row before any damage is dealt, and an earlier hit in this list
        // may have destroyed the target, so it is looked up and checked again.
        MapObject* target = map->by_nid(hit.nid);
        if (!MapObject::valid(target)) continue;
        const Vec2 at = target->tp;
        // A hit carries only its target and damage, so the ghost unit nearest to the target is
        // taken as the attacker.
        Mob* attacker = _ghosts.nearest_unit(at, MpRelayReader::ATTACKER_NEAR);
        target->take_damage(hit.damage, attacker);
        map->report_attack(at);
    }
}

// ---- hits out, chat ------------------------------------------------------

void MpMatch::report_hit(int nid, double amount, bool building) {
    if (over || nid <= 0 || !std::isfinite(amount)) return;
    // Kept to one decimal, so 12.34 goes out as 12.3; the clamp turns a negative amount into 0.
    const double rounded = std::round(std::clamp(amount, 0.0, 1e9) * 10.0) / 10.0;
    _pending_hits.push_back(JsonValue::array({nid, rounded, building ? 1 : 0}));
    if (_pending_hits.size() > size_t(PENDING_HITS_MAX)) {
        // Past the cap the oldest hits go in one block, which bounds the list between flushes.
        _pending_hits.erase(_pending_hits.begin(), _pending_hits.begin() + PENDING_HITS_DROP);
    }
}

void MpMatch::on_chat(int64_t room, const JsonValue& lines) {
    if (room != room_id) return;
    const MpApi* s = api.get();
    const std::string own_nick = s ? s->nick : std::string();
    for (const MpChatLog::Line& line : chat_log.take(lines)) {
        if (!_chat_live || line.raw_nick.empty() || line.raw_nick == own_nick) continue;
        ++unread;
        chat_line.emit(line.nick, line.cc, line.text);
    }
    _chat_live = true;
}

void MpMatch::send_chat(std::string_view text) {
    if (MpApi* s = api.get(); s && room_id > 0) s->send_chat(room_id, text);
}

// ---- the end -------------------------------------------------------------

void MpMatch::on_own_defeat() { _give_up("town_destroyed"); }

void MpMatch::forfeit() { _give_up("left"); }

// Reports the other role as the winner. Unlike _finish it leaves the map alone: on_own_defeat is
// itself a slot of map->game_over, so the map has already ended the game on that path.
void MpMatch::_give_up(std::string_view reason) {
    if (over) return;
    over = true;
    result = End::Defeat;
    end_reason = std::string(reason);
    if (MpApi* s = api.get()) {
        clear_resume();
        s->end_game(other_role(), end_reason);
    }
}

void MpMatch::leave() {
    MpApi* s = api.get();
    if (!s) return;
    // The defeat has to be handed to the session before close_down, which waits for the end
    // reports under way.
    if (!over) forfeit();
    s->stop_relay();
    s->close_down();
}

void MpMatch::check_room(const std::optional<JsonValue>& room) {
    if (over) return;
    // A room the server no longer reports is no result: only a closed
    // room's own answer settles the match.
    if (!room || !room->is_object()) return;
    if (Json::get_string(*room, "status", "") != "closed") return;
    const JsonValue* res = Json::get_object(*room, "result");
    const std::string winner = res ? Json::get_string(*res, "winner", "") : std::string();
    if (winner == role()) {
        _finish(End::Victory, "opponent_left");
    } else {
        _finish(End::Defeat, "closed");
    }
}

void MpMatch::_finish(End end, std::string_view cause) {
    if (over || !map) return;
    // Set before the map is told: the emit below reaches on_own_defeat, and with over already true
    // _give_up returns instead of reporting this defeat as a destroyed town.
    over = true;
    result = end;
    end_reason = std::string(cause);
    MpApi* s = api.get();
    if (s) clear_resume();
    if (end == End::Victory) {
        map->win(cause == "town_destroyed" ? "conquest" : cause);
        if (s && room_id > 0) {
            int64_t left = 0;
            for (const auto& [res, amount] : map->stock) left += amount;
            s->report_win(room_id, role(), cause, left);
        }
        return;
    }
    map->finished = true;
    map->game_over.emit();
}

// ---- the resume file -----------------------------------------------------

void MpMatch::save_resume() {
    MpApi* s = api.get();
    // Saving after the end would bring back the record that clear_resume removed, hence the check
    // of over.
    if (!s || over || room_id <= 0 || !map) return;
    JsonValue record = JsonValue::object();
    record["room"] = room_id;
    record["slot"] = slot;
    record["seed"] = map->world_seed;
    record["nick"] = s->nick;
    record["cc"] = s->cc;
    record["poll_wait"] = s->poll_wait;
    record["saved"] = MpResume::unix_now();
    // Stored so that a resumed match can hand it to begin and count on from there instead of
    // giving out used numbers again.
    record["next"] = _next;
    std::string opponent;
    if (s->room) {
        if (const JsonValue* other = Json::get_object(*s->room, other_role())) {
            opponent = Json::get_string(*other, "nick", "");
        }
    }
    record["opponent"] = MpApi::safe(opponent, 16);
    record["game"] = game_snapshot ? game_snapshot() : JsonValue::object();
    // A failure is logged by the writer; the match plays on.
    (void)MpResume::write(std::move(record), s->base, s->token);
}

std::optional<JsonValue> MpMatch::resume_info() { return MpResume::read(MpApi::server_url()); }

void MpMatch::clear_resume() { MpResume::clear(); }

}  // namespace quill
