#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

namespace quill {

// Writes blend-mask files in the layout Blendomatic reads, for the sample
// copy and test fixtures. The blocks the reader skips are filled the way
// the classic file is believed to use them: one flag byte per tile (1), and
// per pixel a 32-bit word whose bit k is set when tile k shows anything
// there (a value below Blendomatic::CLEAR).
class BlendomaticWriter {
public:
    // One tile: Blendomatic::PIXELS values in the file's diamond order.
    using Values = std::vector<uint8_t>;

    // Adds a mode. False (and nothing added) when a tile does not hold
    // PIXELS values or the mode's tile count differs from the first mode's.
    bool add_mode(std::vector<Values> tiles);

    std::vector<uint8_t> bytes() const;
    // Written under a temporary name and renamed.
    bool write(const std::filesystem::path& path) const;

    // A tile's values in file order, from a function of each diamond
    // pixel's place (x, y) in the 97 by 49 tile.
    static Values tile(const std::function<uint8_t(int x, int y)>& value);

private:
    std::vector<std::vector<Values>> _modes;
};

}  // namespace quill
