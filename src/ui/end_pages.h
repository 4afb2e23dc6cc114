#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace quill {

class ButtonMenu;
class GameMap;
class MapActor;

// The victory and defeat pages of a match: their texts, and their entries
// (offline: Load, Restart, Main Menu; online: Main Menu alone). The offline
// victory page may be closed and gets "Keep playing" first.
class EndPages {
public:
    struct Ways {
        std::function<void()> load;       // opens the load page on top
        std::function<void()> restart;    // the same map again, at once
        std::function<void()> main_menu;  // back to the title
    };

    // Game time as minutes and two-digit seconds, from whole seconds.
    static std::string clock(double game_time);
    // The raid or attack waves an actor has sent so far; 0 for none or
    // before it keeps a count.
    static int waves(const MapActor* actor);

    static std::string victory_info(const GameMap& map, bool online);
    static std::string defeat_info(const GameMap& map, bool online);

    static std::unique_ptr<ButtonMenu> victory(const GameMap& map, bool online, const Ways& ways);
    static std::unique_ptr<ButtonMenu> defeat(const GameMap& map, bool online, const Ways& ways);

private:
    static std::unique_ptr<ButtonMenu> page(std::string title, std::string info, bool online, const Ways& ways);
};

}  // namespace quill
