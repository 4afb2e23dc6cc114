#pragma once
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

namespace quill {

// Identifiers the classic game's files give fixed meanings, and the sizes
// the store keeps of them: the one place the importer, the match and the
// sample copy read them from, so they cannot drift apart.
class ClassicIds {
public:
    // Units.
    static constexpr int FISHING_SHIP = 13;
    // Every ship row; all of them but the fishing ship fight.
    static constexpr std::array<int, 14> NAVAL{13, 21, 250, 420, 442, 527, 528, 529, 532, 533, 539, 691, 831, 832};

    // Resources of the interface archive.
    static constexpr int INTERFACE_PALETTE = 50500;
    static constexpr int CONVERSION_HORN = 50313;

    // Each music track is kept up to this many bytes.
    static constexpr std::size_t MUSIC_BYTES = 6000000;

    static constexpr bool naval(int64_t id) { return std::find(NAVAL.begin(), NAVAL.end(), id) != NAVAL.end(); }
    static constexpr bool warship(int64_t id) { return id != FISHING_SHIP && naval(id); }
};

}  // namespace quill
