#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/result.h"

namespace quill {

// Country codes by IPv4 range, read from a text file of lines
// "FIRST,LAST,CC" (dotted addresses or whole numbers; "#" starts a comment).
// Addresses it does not know, IPv6 ones included, are "XX".
class CountryDb {
public:
    static constexpr std::size_t MAX_RANGES = 2'000'000;

    static Result<CountryDb> load(const std::string& path);
    static Result<CountryDb> parse(const std::string& text);
    std::string lookup(const std::string& address) const;
    std::size_t size() const { return _ranges.size(); }

private:
    struct Range {
        std::uint32_t first;
        std::uint32_t last;
        char cc[2];
    };
    std::vector<Range> _ranges;
};

}  // namespace quill
