#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/json.h"
#include "engine/ref.h"
#include "ui/mp_page.h"

namespace quill {

class Button;
class Label;
class LineEdit;
class MpApi;

// The first online page: a nickname to register with the lobby server, or
// the resume of a running match. It holds the session weakly; the title
// (or whatever opened it) owns it.
class MpNickScreen : public MpPage {
public:
    explicit MpNickScreen(Ref<MpApi> api);

    Ref<MpApi> api;
    // The record of a match to resume, when the app keeps one.
    std::function<std::optional<JsonValue>()> resume_info;
    std::function<void()> forget_resume;

    void connect();
    void resume();
    void back() override;
    bool busy() const { return _busy; }
    const std::string& status() const;

    void enter_tree() override;

private:
    void build();
    void set_status(const std::string& text, bool error);

    bool _built = false;
    bool _busy = false;
    LineEdit* _field = nullptr;
    Label* _status = nullptr;
    Button* _connect = nullptr;
    Button* _resume = nullptr;
    // Replies that come after the page has gone find this expired.
    std::shared_ptr<int> _life = std::make_shared<int>(0);
};

}  // namespace quill
