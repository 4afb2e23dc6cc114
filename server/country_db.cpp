/*
 * Turns a text list of IPv4 ranges into country codes for single addresses. parse reads both ends
 * of a range through address, which yields a 32-bit number, and sorts the ranges by their start;
 * lookup sends its own text through the same function and then needs one binary search. One bad
 * line fails the whole load, so the caller gets either the full list or an error.
 */
#include "country_db.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string_view>

#include "engine/ascii.h"
#include "engine/files.h"

namespace quill {

namespace {

std::optional<std::uint32_t> address(std::string_view s) {
    s = Ascii::trim(s);
    if (s.starts_with("::ffff:")) s.remove_prefix(7);
    std::uint64_t parts[4] = {};
    int n = 0;
    std::size_t pos = 0;
    while (true) {
        std::size_t dot = s.find('.', pos);
        std::string_view part = s.substr(pos, dot == std::string_view::npos ? std::string_view::npos : dot - pos);
        // Ten digits always fit in 64 bits, so a value that is too large reaches the range checks
        // below unwrapped. The test of n stops a fifth part before it is written past the array.
        if (part.empty() || part.size() > 10 || n == 4) return std::nullopt;
        auto r = std::from_chars(part.data(), part.data() + part.size(), parts[n]);
        if (r.ec != std::errc() || r.ptr != part.data() + part.size()) return std::nullopt;
        ++n;
        if (dot == std::string_view::npos) break;
        pos = dot + 1;
    }
    if (n == 1) return parts[0] <= 0xFFFFFFFFull ? std::optional<std::uint32_t>(std::uint32_t(parts[0])) : std::nullopt;
    if (n != 4) return std::nullopt;
    std::uint32_t v = 0;
    for (auto p : parts) {
        if (p > 255) return std::nullopt;
        v = (v << 8) | std::uint32_t(p);
    }
    return v;
}

}  // namespace

Result<CountryDb> CountryDb::load(const std::string& path) {
    auto text = Files::read_file(path, 256u << 20);
    if (!text) return fail("country database " + path + ": cannot be read (or larger than 256 MB)");
    return parse(*text);
}

Result<CountryDb> CountryDb::parse(const std::string& text) {
    CountryDb db;
    std::size_t line_no = 0, pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string_view line = Ascii::trim(std::string_view(text).substr(pos, end - pos));
        pos = end + 1;
        ++line_no;
        if (line.empty() || line[0] == '#') continue;
        std::size_t c1 = line.find(','), c2 = c1 == std::string_view::npos ? c1 : line.find(',', c1 + 1);
        if (c2 == std::string_view::npos)
            return fail("country database line " + std::to_string(line_no) + ": no 3 fields");
        auto first = address(line.substr(0, c1));
        auto last = address(line.substr(c1 + 1, c2 - c1 - 1));
        std::string_view cc = Ascii::trim(line.substr(c2 + 1));
        if (cc.size() >= 2 && cc.front() == '"' && cc.back() == '"') cc = cc.substr(1, cc.size() - 2);
        bool letters = cc.size() == 2 && Ascii::upper(cc[0]) >= 'A' && Ascii::upper(cc[0]) <= 'Z' &&
                       Ascii::upper(cc[1]) >= 'A' && Ascii::upper(cc[1]) <= 'Z';
        if (!first || !last || *first > *last || !letters)
            return fail("country database line " + std::to_string(line_no) + ": bad range or code");
        if (db._ranges.size() >= MAX_RANGES) return fail("country database: more than 2000000 ranges");
        db._ranges.push_back(Range{*first, *last, {Ascii::upper(cc[0]), Ascii::upper(cc[1])}});
    }
    std::sort(db._ranges.begin(), db._ranges.end(), [](const Range& a, const Range& b) { return a.first < b.first; });
    return db;
}

// Only the last range starting at or below the address is examined, which relies on the sort in
// parse. With ranges 10-20 and 30-40, address 25 finds 30, steps back to 10-20 and, being above
// 20, gives "XX".
std::string CountryDb::lookup(const std::string& text) const {
    auto a = address(text);
    if (!a || _ranges.empty()) return "XX";
    auto it = std::upper_bound(_ranges.begin(), _ranges.end(), *a,
                               [](std::uint32_t v, const Range& r) { return v < r.first; });
    if (it == _ranges.begin()) return "XX";
    --it;
    if (*a > it->last) return "XX";
    return std::string(it->cc, 2);
}

}  // namespace quill
