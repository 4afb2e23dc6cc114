#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/json.h"
#include "engine/ref.h"
#include "ui/mp_page.h"

namespace quill {

class AudioSample;
class Button;
class HBox;
class Label;
class MpApi;
class MpChatPanel;
class ScrollArea;
class VBox;

// The lobby: who is online, the games being played, challenges out and in
// with their answer countdown, the lobby chat; it launches the match when
// the room plays. Server texts are cleaned and only fill templates.
class MpLobbyScreen : public MpPage {
public:
    static constexpr double ANSWER_SECONDS = 60.0;
    static constexpr double REFRESH_EVERY = 3.0;
    static constexpr double LOBBY_BEAT = 2.0;
    static constexpr double WAITING_BEAT = 1.0;
    static constexpr int CHIME_RATE = 22050;

    explicit MpLobbyScreen(Ref<MpApi> api);
    ~MpLobbyScreen() override;

    Ref<MpApi> api;

    void refresh();
    void challenge(const std::string& nick);
    void cancel();
    void accept(int64_t room_id);
    void decline(int64_t room_id);
    void back() override;

    bool waiting() const { return !_waiting_for.empty(); }
    bool launched() const { return _launched; }
    int chimes() const { return _chimes; }
    // The player rows shown, for tests: nickname and what stands beside it.
    std::vector<std::string> row_texts() const;

    // The two-note chime, 16-bit mono at CHIME_RATE.
    static std::vector<int16_t> chime_samples();

    void process(double real_dt) override;

protected:
    void build() override;

private:
    void build_widgets();
    void show_online(int count);
    void redraw_list();
    void show_challenge();
    void room_changed(const std::optional<JsonValue>& room);
    void stop_waiting();
    void launch(const JsonValue& room);
    void play_chime();
    void set_status(const std::string& text);

    JsonValue _players = JsonValue::array();
    JsonValue _matches = JsonValue::array();
    std::string _list_text;
    std::set<std::string> _previous;
    bool _had_list = false;
    std::string _waiting_for;
    double _seconds_left = 0;
    bool _busy = false;
    bool _launched = false;
    bool _refreshing = true;
    bool _list_in_flight = false;
    double _refresh_left = REFRESH_EVERY;
    int _chimes = 0;
    std::shared_ptr<const AudioSample> _chime;

    Label* _own = nullptr;
    Label* _online = nullptr;
    Label* _games = nullptr;
    HBox* _incoming = nullptr;
    HBox* _outgoing = nullptr;
    Label* _outgoing_text = nullptr;
    ScrollArea* _list = nullptr;
    VBox* _rows = nullptr;
    MpChatPanel* _chat = nullptr;
    std::shared_ptr<int> _life = std::make_shared<int>(0);
};

}  // namespace quill
