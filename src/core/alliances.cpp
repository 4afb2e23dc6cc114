/*
 * Keeps one group number per seat and answers ally and enemy questions by comparing those numbers.
 */
#include "core/alliances.h"

namespace quill {

void Alliances::set_team(int seat, int team) { set_group(seat, team > 0 ? TEAM_BASE + team : seat); }

void Alliances::set_group(int seat, int group) {
    if (seat >= 0 && seat < SEATS) groups[seat] = group;
}

std::optional<int> Alliances::group_of(int seat) const {
    if (seat < 0 || seat >= SEATS) return std::nullopt;
    return groups[seat];
}

bool Alliances::allied(int a, int b) const {
    if (a == b) return true;
    const auto ga = group_of(a), gb = group_of(b);
    return ga && gb && *ga == *gb;
}

// WILD is tested first: it has no group, so allied would fail and make it hostile to the seats.
bool Alliances::hostile(int a, int b) const {
    if (a == WILD || b == WILD) return false;
    return !allied(a, b);
}

}  // namespace quill
