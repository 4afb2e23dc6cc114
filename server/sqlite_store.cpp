/*
 * Opens the database, creates missing tables and prepares the statements up front; each later call
 * binds values to one of them, steps it and resets it for the next call. One connection and one
 * set of statements serve all methods, so calls must not overlap. Ban checks are answered from a
 * map in memory, reloaded when the file's data version moves or a change made here resets the
 * remembered version. Notices are handed out by rising id, with the last id seen kept in memory.
 */
#include "sqlite_store.h"

#include <sqlite3.h>

namespace quill {

namespace {

// This script runs at every open, so each statement must do no harm to existing data: INSERT OR
// IGNORE leaves a running room counter alone instead of setting it back to 0. AUTOINCREMENT keeps
// notice ids from being reused after a delete, which the "id > last seen" query relies on.
const char* SCHEMA = R"sql(
CREATE TABLE IF NOT EXISTS players (folded TEXT PRIMARY KEY, nick TEXT NOT NULL, cc TEXT NOT NULL,
  first_seen INTEGER NOT NULL, last_seen INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS games (room INTEGER PRIMARY KEY, host TEXT, host_cc TEXT, guest TEXT, guest_cc TEXT,
  winner TEXT, reason TEXT, seconds INTEGER, resources INTEGER, ended REAL);
CREATE INDEX IF NOT EXISTS games_ended ON games(ended);
CREATE TABLE IF NOT EXISTS bans (kind TEXT NOT NULL, value TEXT NOT NULL, until REAL NOT NULL, PRIMARY KEY(kind, value));
CREATE TABLE IF NOT EXISTS notices (id INTEGER PRIMARY KEY AUTOINCREMENT, text TEXT NOT NULL, posted REAL NOT NULL);
CREATE TABLE IF NOT EXISTS meta (key TEXT PRIMARY KEY, value INTEGER NOT NULL);
INSERT OR IGNORE INTO meta(key, value) VALUES ('room_seq', 0);
)sql";

std::string column_text(sqlite3_stmt* s, int i) {
    // SQLite returns a null pointer for SQL NULL, which becomes an empty string here. The text is
    // copied because the pointer dies at the next step or reset, and it is fetched before the byte
    // count so that the count is for the same UTF-8 form.
    auto p = sqlite3_column_text(s, i);
    return p ? std::string(reinterpret_cast<const char*>(p), std::size_t(sqlite3_column_bytes(s, i))) : std::string();
}

void bind(sqlite3_stmt* s, int i, const std::string& v) {
    // SQLITE_TRANSIENT makes SQLite copy the text at once, so `v` may go away before the statement
    // is stepped.
    sqlite3_bind_text(s, i, v.data(), int(v.size()), SQLITE_TRANSIENT);
}

// Runs a prepared statement that returns no rows and makes it ready again.
bool step_done(sqlite3_stmt* s) {
    // The step's code is saved before the reset. Resetting after a failure too leaves the
    // statement usable, and clearing the bindings keeps old values out of the next run.
    int rc = sqlite3_step(s);
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    return rc == SQLITE_DONE;
}

}  // namespace

Result<std::unique_ptr<SqliteStore>> SqliteStore::open(const std::string& path) {
    // From here on every early return goes through the destructor, which finalizes what was
    // prepared and closes the handle.
    std::unique_ptr<SqliteStore> st(new SqliteStore());
    // NOMUTEX turns off SQLite's own locking of the connection, so only one thread at a time may
    // use it. A failed open usually still yields a handle, which carries the error text; it is
    // null only when memory ran out.
    if (sqlite3_open_v2(path.c_str(), &st->_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK)
        return fail("cannot open the database " + path + ": " + (st->_db ? sqlite3_errmsg(st->_db) : "no memory"));
    // Set before the first statement, so that a lock held by another process is waited for up to
    // 2000 ms before a call fails as busy.
    sqlite3_busy_timeout(st->_db, 2000);
    for (const char* sql : {"PRAGMA journal_mode=WAL;", "PRAGMA synchronous=NORMAL;", SCHEMA}) {
        auto s = st->exec(sql);
        if (!s) return fail("database " + path + ": " + s.error());
    }
    // The key is the nickname in lower case, so "Ann" and "ANN" share the row "ann" and the latest
    // spelling is shown. The update leaves out first_seen, which keeps its first value.
    st->_player = st->prepare(
        "INSERT INTO players(folded, nick, cc, first_seen, last_seen) VALUES (lower(?1), ?1, ?2, ?3, ?3) "
        "ON CONFLICT(folded) DO UPDATE SET nick = ?1, cc = ?2, last_seen = ?3");
    // Recording a room a second time replaces only winner, reason and resources; the players, the
    // duration and the end time stay as first written.
    st->_game = st->prepare(
        "INSERT INTO games(room, host, host_cc, guest, guest_cc, winner, reason, seconds, resources, ended) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10) ON CONFLICT(room) DO UPDATE SET winner = ?6, reason = ?7, "
        "resources = ?9");
    st->_games = st->prepare(
        "SELECT room, host, host_cc, guest, guest_cc, winner, reason, seconds, resources, ended FROM games "
        "ORDER BY ended DESC, room DESC LIMIT ?1");
    st->_player_count = st->prepare("SELECT count(*) FROM players");
    // Adding one and reading the result in a single statement keeps two callers from getting the
    // same number. The first id is 1, since the counter starts at 0.
    st->_room_seq = st->prepare("UPDATE meta SET value = value + 1 WHERE key = 'room_seq' RETURNING value");
    st->_ban_set = st->prepare(
        "INSERT INTO bans(kind, value, until) VALUES (?1, ?2, ?3) ON CONFLICT(kind, value) DO UPDATE SET until = ?3");
    st->_ban_lift = st->prepare("DELETE FROM bans WHERE kind = ?1 AND value = ?2");
    st->_ban_all = st->prepare("SELECT kind, value, until FROM bans ORDER BY kind, value");
    st->_notice_add = st->prepare("INSERT INTO notices(text, posted) VALUES (?1, ?2)");
    st->_notice_since = st->prepare("SELECT id, text FROM notices WHERE id > ?1 ORDER BY id LIMIT 20");
    // This value moves when another connection commits, not for commits made through this one.
    st->_data_version = st->prepare("PRAGMA data_version");
    // prepare() also records failures as null, so one pass over the list finds a statement that
    // did not compile.
    for (auto* s : st->_statements)
        if (!s) return fail("database " + path + ": " + sqlite3_errmsg(st->_db));
    // Notices posted before this start were for the node that ran then.
    auto last = st->prepare("SELECT coalesce(max(id), 0) FROM notices");
    // coalesce gives 0 for an empty table, so there is a row to read in that case too.
    if (last && sqlite3_step(last) == SQLITE_ROW) st->_notice_seen = sqlite3_column_int64(last, 0);
    if (last) sqlite3_reset(last);
    return st;
}

SqliteStore::~SqliteStore() {
    // Statements go first, because sqlite3_close refuses to close a connection that still has
    // some. Finalizing a null entry does nothing.
    for (auto* s : _statements) sqlite3_finalize(s);
    if (_db) sqlite3_close(_db);
}

Status SqliteStore::exec(const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(_db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        std::string msg = err ? err : "error";
        // The message belongs to SQLite's allocator, so it is copied and then released with
        // sqlite3_free.
        sqlite3_free(err);
        return fail(msg);
    }
    return {};
}

sqlite3_stmt* SqliteStore::prepare(const char* sql) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v3(_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK) s = nullptr;
    _statements.push_back(s);
    return s;
}

void SqliteStore::record_player(const std::string& nick, const std::string& cc, double now) {
    bind(_player, 1, nick);
    bind(_player, 2, cc);
    sqlite3_bind_int64(_player, 3, std::int64_t(now));
    step_done(_player);
}

void SqliteStore::record_game(const FinishedGame& g) {
    sqlite3_bind_int64(_game, 1, g.room);
    bind(_game, 2, g.host);
    bind(_game, 3, g.host_cc);
    bind(_game, 4, g.guest);
    bind(_game, 5, g.guest_cc);
    bind(_game, 6, g.winner);
    bind(_game, 7, g.reason);
    sqlite3_bind_int64(_game, 8, g.seconds);
    sqlite3_bind_int64(_game, 9, g.resources);
    sqlite3_bind_double(_game, 10, g.ended);
    step_done(_game);
}

std::vector<FinishedGame> SqliteStore::recent_games(std::size_t n) {
    std::vector<FinishedGame> out;
    sqlite3_bind_int64(_games, 1, std::int64_t(n));
    while (sqlite3_step(_games) == SQLITE_ROW) {
        FinishedGame g;
        g.room = sqlite3_column_int64(_games, 0);
        g.host = column_text(_games, 1);
        g.host_cc = column_text(_games, 2);
        g.guest = column_text(_games, 3);
        g.guest_cc = column_text(_games, 4);
        g.winner = column_text(_games, 5);
        g.reason = column_text(_games, 6);
        g.seconds = sqlite3_column_int64(_games, 7);
        g.resources = sqlite3_column_int64(_games, 8);
        g.ended = sqlite3_column_double(_games, 9);
        out.push_back(std::move(g));
    }
    // Without the reset, the finished or interrupted query could hold its read transaction open.
    sqlite3_reset(_games);
    return out;
}

std::int64_t SqliteStore::players() {
    std::int64_t n = 0;
    if (sqlite3_step(_player_count) == SQLITE_ROW) n = sqlite3_column_int64(_player_count, 0);
    sqlite3_reset(_player_count);
    return n;
}

std::int64_t SqliteStore::next_room_id() {
    // Stays 0 when no row comes back; numbers from the counter start at 1.
    std::int64_t id = 0;
    if (sqlite3_step(_room_seq) == SQLITE_ROW) id = sqlite3_column_int64(_room_seq, 0);
    sqlite3_reset(_room_seq);
    return id;
}

void SqliteStore::reload_bans_if_changed() {
    std::int64_t v = -1;
    if (sqlite3_step(_data_version) == SQLITE_ROW) v = sqlite3_column_int64(_data_version, 0);
    sqlite3_reset(_data_version);
    // The version is read before the bans. A commit that lands between the two reads changes the
    // next version seen, so the map is loaded once more rather than left behind.
    if (v == _data_seen) return;
    _data_seen = v;
    _bans.clear();
    for (auto& b : bans()) _bans[{b.kind, b.value}] = b.until;
}

bool SqliteStore::has_ban(const std::string& kind, const std::string& value, double now) {
    reload_bans_if_changed();
    auto it = _bans.find({kind, value});
    // An end time of 0 means the ban has no end. Otherwise it holds while `now` is below it: with
    // until = 100 it holds at 99.9 and is over at 100.
    return it != _bans.end() && (it->second == 0 || it->second > now);
}

Status SqliteStore::set_ban(const Ban& b) {
    bind(_ban_set, 1, b.kind);
    bind(_ban_set, 2, b.value);
    sqlite3_bind_double(_ban_set, 3, b.until);
    if (!step_done(_ban_set)) return fail(std::string("cannot store the ban: ") + sqlite3_errmsg(_db));
    // The connection's own write does not move data_version, so the remembered value is dropped to
    // force a reload at the next check.
    _data_seen = -1;
    return {};
}

Status SqliteStore::lift_ban(const std::string& kind, const std::string& value) {
    bind(_ban_lift, 1, kind);
    bind(_ban_lift, 2, value);
    if (!step_done(_ban_lift)) return fail(std::string("cannot lift the ban: ") + sqlite3_errmsg(_db));
    // A DELETE that matches nothing still succeeds, so the count of changed rows tells whether the
    // ban existed.
    if (sqlite3_changes(_db) == 0) return fail("no such " + kind + " ban: " + value);
    _data_seen = -1;
    return {};
}

std::vector<BanBook::Ban> SqliteStore::bans() {
    std::vector<Ban> out;
    while (sqlite3_step(_ban_all) == SQLITE_ROW)
        out.push_back(Ban{column_text(_ban_all, 0), column_text(_ban_all, 1), sqlite3_column_double(_ban_all, 2)});
    sqlite3_reset(_ban_all);
    return out;
}

Status SqliteStore::post_notice(const std::string& text, double now) {
    bind(_notice_add, 1, text);
    sqlite3_bind_double(_notice_add, 2, now);
    if (!step_done(_notice_add)) return fail(std::string("cannot post the notice: ") + sqlite3_errmsg(_db));
    return {};
}

std::vector<std::string> SqliteStore::take_notices() {
    std::vector<std::string> out;
    sqlite3_bind_int64(_notice_since, 1, _notice_seen);
    // Moving the mark while reading does not disturb the query, which has its own copy of the
    // bound value. At most 20 rows come per call, so 45 waiting notices leave as 20, 20 and 5.
    while (sqlite3_step(_notice_since) == SQLITE_ROW) {
        _notice_seen = sqlite3_column_int64(_notice_since, 0);
        out.push_back(column_text(_notice_since, 1));
    }
    sqlite3_reset(_notice_since);
    return out;
}

}  // namespace quill
