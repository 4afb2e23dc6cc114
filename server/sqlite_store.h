#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ban_book.h"
#include "engine/result.h"
#include "lobby_records.h"

struct sqlite3;
struct sqlite3_stmt;

namespace quill {

// The durable records of one lobby node in SQLite (WAL): players, bans and
// mutes, finished games, notices from the admin command line and the room
// counter. Every statement is prepared once with bound parameters. The
// admin command line writes to the same file while the node runs; the node
// sees its changes through the file's data version.
class SqliteStore : public BanBook {
public:
    static Result<std::unique_ptr<SqliteStore>> open(const std::string& path);
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    void record_player(const std::string& nick, const std::string& cc, double now);
    void record_game(const FinishedGame& g);
    std::vector<FinishedGame> recent_games(std::size_t n);
    std::int64_t players();
    std::int64_t next_room_id();

    bool has_ban(const std::string& kind, const std::string& value, double now);
    Status set_ban(const Ban& b) override;
    Status lift_ban(const std::string& kind, const std::string& value) override;
    std::vector<Ban> bans() override;
    Status post_notice(const std::string& text, double now) override;
    std::vector<std::string> take_notices();

private:
    SqliteStore() = default;
    Status exec(const char* sql);
    sqlite3_stmt* prepare(const char* sql);
    void reload_bans_if_changed();

    sqlite3* _db = nullptr;
    std::vector<sqlite3_stmt*> _statements;
    sqlite3_stmt *_player = nullptr, *_game = nullptr, *_games = nullptr, *_player_count = nullptr;
    sqlite3_stmt *_room_seq = nullptr, *_ban_set = nullptr, *_ban_lift = nullptr, *_ban_all = nullptr;
    sqlite3_stmt *_notice_add = nullptr, *_notice_since = nullptr, *_data_version = nullptr;
    std::int64_t _data_seen = -1;
    std::int64_t _notice_seen = 0;
    std::map<std::pair<std::string, std::string>, double> _bans;
};

}  // namespace quill
