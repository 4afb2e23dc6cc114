#pragma once
#include <array>
#include <optional>

namespace quill {

// The alliance table: a group for each of seats 0 (the player) to 4 (the
// rivals). Seats with equal groups are allies. Wild animals (WILD) belong to
// no group and are hostile to nobody by this rule; their aggression is their
// own. A seat outside 0..4 and WILD has no entry and stands alone: allied
// with itself only.
class Alliances {
public:
    static constexpr int WILD = 9;
    static constexpr int SEATS = 5;
    // Offset of a team's group, so a team never meets a lone seat's number.
    static constexpr int TEAM_BASE = 10;

    std::array<int, SEATS> groups{0, 1, 2, 3, 4};

    // Every seat on its own again.
    void reset() { groups = {0, 1, 2, 3, 4}; }
    // 10 + team for a team above 0, else the seat's own number; ignored for
    // seats without an entry.
    void set_team(int seat, int team);
    void set_group(int seat, int group);

    // Empty for a seat that has no entry.
    std::optional<int> group_of(int seat) const;
    bool allied(int a, int b) const;
    bool hostile(int a, int b) const;
    // What the player must fear and what the fog hides.
    bool against_player(int seat) const { return seat == WILD || hostile(seat, 0); }
};

}  // namespace quill
