#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/json.h"
#include "engine/ref.h"
#include "ui/mp_page.h"

namespace quill {

class MpApi;
class VBox;

// The server's statistics: the games being played and the last finished
// ones, as striped tables. Every name is cleaned and cut before it shows.
class MpStatsScreen : public MpPage {
public:
    static constexpr std::array<float, 4> WIDTHS{3.0f, 3.0f, 1.9f, 2.3f};
    static constexpr Color GOLD{0.93f, 0.78f, 0.38f, 1.0f};

    explicit MpStatsScreen(Ref<MpApi> api);

    Ref<MpApi> api;

    // Minutes (as many as there are) and seconds: 3725 gives "62:05".
    static std::string clock(int64_t seconds);
    // Digits in groups of three: 1234567 gives "1,234,567".
    static std::string grouped(int64_t number);

    // Each shown line of the list, its cells joined by " | ", for tests.
    std::vector<std::string> line_texts() const;

protected:
    void build() override;

private:
    struct Cell {
        explicit Cell(std::string t = {}, std::string c = {}) : text(std::move(t)), cc(std::move(c)) {}
        std::string text;
        std::string cc;  // a flag before the text when set
    };
    void fill(const JsonValue& reply);
    void heading(const std::string& text);
    void note(const std::string& text);
    void table_line(const std::array<Cell, 4>& cells, bool head, int index);

    VBox* _lines = nullptr;
    std::shared_ptr<int> _life = std::make_shared<int>(0);
};

}  // namespace quill
