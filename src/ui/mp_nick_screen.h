#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/json.h"
#include "engine/ref.h"
#include "ui/mp_page.h"

namespace quill {

class Button;
class LineEdit;
class MpApi;

// The first online page: a nickname to register with the lobby server, or
// the resume of a running match. It holds the session weakly; the title
// (or whatever opened it) owns it.
class MpNickScreen : public MpPage {
public:
    explicit MpNickScreen(Ref<MpApi> api);

    Ref<MpApi> api;
    // The record of a match to resume, when the app keeps one. Its "base"
    // is the server the token came from: any other server is never sent it.
    std::function<std::optional<JsonValue>()> resume_info;
    std::function<void()> forget_resume;

    void connect();
    void resume();
    void back() override;
    bool busy() const { return _busy; }

protected:
    void build() override;

private:
    void set_status(const std::string& text, bool error);

    bool _busy = false;
    LineEdit* _field = nullptr;
    Button* _connect = nullptr;
    Button* _resume = nullptr;
    // Replies that come after the page has gone find this expired.
    std::shared_ptr<int> _life = std::make_shared<int>(0);
};

}  // namespace quill
