#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/json.h"
#include "engine/ref.h"
#include "engine/v_box.h"

namespace quill {

class Button;
class LineEdit;
class MpApi;
class TouchScroll;

// The chat box of one server chat room: rows of the lines the session's
// chat loop brings, newest at the bottom, and a field to write in. Every
// nickname and text from the server is cleaned and only ever fills a template.
class MpChatPanel : public VBox {
public:
    static constexpr int KEEP = 60;

    MpChatPanel();

    // Builds the panel for the room and gives it back.
    MpChatPanel* setup(Ref<MpApi> api, int64_t room_id, float unit, float height);
    void load_history(const JsonValue& lines);
    void add_lines(const JsonValue& lines);

    int rows() const;
    int64_t highest_id() const { return _highest; }
    void send();

    void process(double real_dt) override;

private:
    void add_row(const JsonValue& line);
    std::vector<Node*> row_nodes() const;

    Ref<MpApi> _api;
    int64_t _room = 0;
    float _unit = 1.0f;
    int64_t _highest = 0;
    bool _scroll_down = false;
    TouchScroll* _scroll = nullptr;
    VBox* _column = nullptr;
    LineEdit* _field = nullptr;
};

}  // namespace quill
