/*
 * Reads, holds and writes settings as sections of key=value lines, each value being a bool, an
 * integer, a real or a string. parse takes text apart line by line and stores through set; to_text
 * writes the sections back so that parse finds the same values again. The typed getters go through
 * find and fall back to the caller's default when the key is absent or holds another type. load
 * and save add the file access, and update combines them to change a few keys of a file in one
 * call.
 */
#include "engine/settings_file.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

#include "engine/ascii.h"
#include "engine/files.h"
#include "engine/real_number.h"
#include "engine/utf8.h"

namespace quill {

namespace fs = std::filesystem;

namespace {

// A quoted string; after the closing quote only blanks may follow.
std::optional<std::string> parse_string(std::string_view s) {
    // The opening quote must still be there. `"a\tb"` yields a, a tab and b, while `"a" b` fails
    // for the text after the closing quote.
    if (s.size() < 2 || s.front() != '"') return std::nullopt;
    std::string out;
    for (std::size_t i = 1; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '"') return Ascii::trim(s.substr(i + 1)).empty() ? std::optional(out) : std::nullopt;
        if (c != '\\') {
            out += c;
            continue;
        }
        // A backslash as the last character has nothing to escape; the string is unterminated.
        if (++i >= s.size()) return std::nullopt;
        switch (s[i]) {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            default:
                // Unknown escapes are kept as written, so a Windows path survives.
                out += '\\';
                out += s[i];
        }
    }
    return std::nullopt;
}

// Expects trimmed text. A quote starts a string, and the bare words true and false are matched
// exactly. Everything else has to be a number, so an unquoted word gives nullopt and parse skips
// its line.
std::optional<SettingsFile::Value> parse_value(std::string_view s) {
    if (s.empty()) return std::nullopt;
    if (s.front() == '"') {
        auto str = parse_string(s);
        if (!str) return std::nullopt;
        return SettingsFile::Value(std::move(*str));
    }
    if (s == "true") return SettingsFile::Value(true);
    if (s == "false") return SettingsFile::Value(false);
    std::string_view num = s;
    // from_chars does not accept a leading plus sign.
    if (num.front() == '+') num.remove_prefix(1);
    // Only plain decimal numbers: from_chars would also take "inf" and "nan".
    if (num.empty() || num.find_first_not_of("0123456789-.eE+") != std::string_view::npos) return std::nullopt;
    const char* end = num.data() + num.size();
    // The spelling decides the type: 42 is an integer, while 42.0 and 4e1 are reals.
    if (num.find_first_of(".eE") == std::string_view::npos) {
        int64_t i = 0;
        const auto r = std::from_chars(num.data(), end, i);
        // An integer beyond 64 bits is refused, not turned into a real. The end check refuses
        // leftovers: "1-2" stops after the 1.
        if (r.ec != std::errc() || r.ptr != end) return std::nullopt;
        return SettingsFile::Value(i);
    }
    const std::optional<double> d = RealNumber::parse(num);
    if (!d) return std::nullopt;
    return SettingsFile::Value(*d);
}

// The counterpart of parse_value: each type is written so that it reads back as the same type.
// Doubles must be finite, which to_text checks beforehand with writable.
void write_value(std::string& out, const SettingsFile::Value& value) {
    if (const auto* b = std::get_if<bool>(&value)) {
        out += *b ? "true" : "false";
    } else if (const auto* i = std::get_if<int64_t>(&value)) {
        char buf[32];
        out.append(buf, std::to_chars(buf, buf + sizeof buf, *i).ptr);
    } else if (const auto* d = std::get_if<double>(&value)) {
        // Shortest form that reads back to the same double; a point or an
        // exponent keeps it a real.
        char buf[64];
        const std::string_view text(buf, std::to_chars(buf, buf + sizeof buf, *d).ptr);
        out += text;
        // The double 3.0 comes out as "3", which would read back as an integer, so it becomes
        // "3.0"; "1e+30" already has its exponent.
        if (text.find_first_of(".e") == std::string_view::npos) out += ".0";
    } else {
        out += '"';
        // A NUL would make the file binary, which load refuses.
        for (const char c : Utf8::sanitize(std::get<std::string>(value))) {
            switch (c) {
                case '\0': break;
                case '"': out += "\\\""; break;
                case '\\': out += "\\\\"; break;
                case '\n': out += "\\n"; break;
                case '\r': out += "\\r"; break;
                case '\t': out += "\\t"; break;
                default: out += c;
            }
        }
        out += '"';
    }
}

// Names that would not read back as themselves are refused.
bool valid_name(std::string_view name, bool is_key) {
    // The explicit length 3 is needed because the set itself contains a NUL, where a plain literal
    // would end.
    if (name.find_first_of(std::string_view("\n\r\0", 3)) != std::string_view::npos || !Utf8::valid(name)) return false;
    // parse trims names, so outer blanks would be lost and the name would no longer match.
    if (name != Ascii::trim(name)) return false;
    if (!is_key) return true;
    // An = would end the key early, and a leading [, ; or # would turn the line into a header or a
    // comment. An empty section name is fine: it stands for the keys before the first header.
    return !name.empty() && name.find('=') == std::string_view::npos && name.front() != '[' && name.front() != ';' &&
           name.front() != '#';
}

bool writable(const SettingsFile::Value& value) {
    // Infinity and NaN have no spelling that parse_value accepts.
    const auto* d = std::get_if<double>(&value);
    return !d || std::isfinite(*d);
}

}  // namespace

SettingsFile::Status SettingsFile::load(const fs::path& path) {
    // Old settings go first, so after Missing or Unreadable the object is empty and the getters
    // return their defaults.
    clear();
    std::error_code ec;
    const auto st = fs::status(path, ec);
    // Missing and Unreadable are kept apart because update creates a missing file but refuses to
    // replace one it could not read.
    if (ec && ec != std::errc::no_such_file_or_directory) return Status::Unreadable;
    if (!fs::exists(st)) return Status::Missing;
    const auto text = Files::read_file(path, MAX_BYTES);
    if (!text || !parse(*text)) return Status::Unreadable;
    return Status::Ok;
}

// Lenient by line: one that makes no sense is skipped and the rest still counts. Only a NUL byte
// fails the whole text, before anything is stored.
bool SettingsFile::parse(std::string_view text) {
    clear();
    // The UTF-8 byte order mark would otherwise become part of the first line's name.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    // NUL bytes mean a binary file. Other bad UTF-8 (a Latin-1 editor)
    // is still text; its strings read with U+FFFD in place.
    if (text.find('\0') != std::string_view::npos) return false;
    std::string section;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t j = text.find('\n', i);
        if (j == std::string_view::npos) j = text.size();
        const std::string_view line = Ascii::trim(text.substr(i, j - i));
        i = j + 1;
        if (line.empty() || line.front() == ';' || line.front() == '#') continue;
        if (line.front() == '[') {
            if (line.back() == ']') {
                section = Utf8::sanitize(Ascii::trim(line.substr(1, line.size() - 2)));
                // Registered even without keys, so to_text keeps the header. A repeated header
                // adds to the existing section.
                if (!find_section(section)) _sections.push_back({section, {}});
            }
            continue;
        }
        // The first = splits the line, so a string value may contain more of them.
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        const std::string_view key = Ascii::trim(line.substr(0, eq));
        if (key.empty()) continue;
        auto value = parse_value(Ascii::trim(line.substr(eq + 1)));
        if (!value) continue;
        // From here set replaces an earlier value, so the last of several equal keys in a section
        // wins.
        if (auto* str = std::get_if<std::string>(&*value); str && !Utf8::valid(*str)) *str = Utf8::sanitize(*str);
        set(section, Utf8::sanitize(key), std::move(*value));
    }
    return true;
}

// Writes what is stored and nothing else, so comments and skipped lines of a parsed text are not
// in the result. Sections and keys keep their stored order, apart from the unnamed section going
// first.
std::string SettingsFile::to_text() const {
    std::string out;
    // Keys outside any section have to come before the first header.
    std::vector<const Section*> order;
    // Written later, these keys would be read as part of the section above them. set can create
    // the unnamed section after others, so its stored place cannot be relied on.
    if (const Section* top = find_section("")) order.push_back(top);
    for (const Section& s : _sections) {
        if (!s.name.empty()) order.push_back(&s);
    }
    for (const Section* s : order) {
        if (!s->name.empty()) {
            if (!out.empty()) out += '\n';
            out += '[';
            out += s->name;
            out += "]\n";
        }
        for (const auto& [key, value] : s->entries) {
            if (!writable(value)) continue;
            out += key;
            out += '=';
            write_value(out, value);
            out += '\n';
        }
    }
    return out;
}

SettingsFile::Section* SettingsFile::find_section(std::string_view name) {
    for (Section& s : _sections) {
        if (s.name == name) return &s;
    }
    return nullptr;
}

const SettingsFile::Section* SettingsFile::find_section(std::string_view name) const {
    // The cast is sound because the other overload only searches; it exists to avoid a second copy
    // of the loop.
    return const_cast<SettingsFile*>(this)->find_section(name);
}

const SettingsFile::Value* SettingsFile::find(std::string_view section, std::string_view key) const {
    const Section* s = find_section(section);
    if (!s) return nullptr;
    for (const auto& [k, v] : s->entries) {
        if (k == key) return &v;
    }
    return nullptr;
}

std::optional<SettingsFile::Value> SettingsFile::get(std::string_view section, std::string_view key) const {
    const Value* v = find(section, key);
    if (!v) return std::nullopt;
    return *v;
}

bool SettingsFile::has(std::string_view section, std::string_view key) const { return find(section, key) != nullptr; }

int64_t SettingsFile::get_int(std::string_view section, std::string_view key, int64_t def) const {
    const Value* v = find(section, key);
    // No conversion takes place: a stored 5.0 or "5" gives the default.
    const auto* i = v ? std::get_if<int64_t>(v) : nullptr;
    return i ? *i : def;
}

int64_t SettingsFile::get_int_in(std::string_view section, std::string_view key, int64_t def,
                                 std::span<const int64_t> allowed) const {
    const Value* v = find(section, key);
    const auto* i = v ? std::get_if<int64_t>(v) : nullptr;
    return i && std::find(allowed.begin(), allowed.end(), *i) != allowed.end() ? *i : def;
}

int64_t SettingsFile::get_int_clamped(std::string_view section, std::string_view key, int64_t def, int64_t lo,
                                      int64_t hi) const {
    // std::clamp needs ordered bounds. The default is returned as given, even when it lies outside
    // them.
    if (lo > hi) return def;
    const Value* v = find(section, key);
    const auto* i = v ? std::get_if<int64_t>(v) : nullptr;
    return i ? std::clamp(*i, lo, hi) : def;
}

double SettingsFile::get_real(std::string_view section, std::string_view key, double def) const {
    const Value* v = find(section, key);
    if (!v) return def;
    // A whole number may be written without a point: 1 reads as 1.0.
    if (const auto* i = std::get_if<int64_t>(v)) return static_cast<double>(*i);
    if (const auto* d = std::get_if<double>(v); d && std::isfinite(*d)) return *d;
    return def;
}

double SettingsFile::get_real_clamped(std::string_view section, std::string_view key, double def, double lo,
                                      double hi) const {
    // Written as a negation so that a NaN bound is refused as well.
    if (!(lo <= hi)) return def;
    const Value* v = find(section, key);
    if (!v || !(std::holds_alternative<int64_t>(*v) || std::holds_alternative<double>(*v))) return def;
    // NAN as the default marks a stored value that is not finite; it then yields def instead of a
    // bound. A stored 7 within 0..1 gives 1.
    const double d = get_real(section, key, NAN);
    return std::isnan(d) ? def : std::clamp(d, lo, hi);
}

bool SettingsFile::get_bool(std::string_view section, std::string_view key, bool def) const {
    const Value* v = find(section, key);
    const auto* b = v ? std::get_if<bool>(v) : nullptr;
    return b ? *b : def;
}

std::string SettingsFile::get_string(std::string_view section, std::string_view key, std::string_view def) const {
    const Value* v = find(section, key);
    const auto* s = v ? std::get_if<std::string>(v) : nullptr;
    return s ? *s : std::string(def);
}

std::string SettingsFile::get_string_in(std::string_view section, std::string_view key, std::string_view def,
                                        std::span<const std::string_view> allowed) const {
    const Value* v = find(section, key);
    const auto* s = v ? std::get_if<std::string>(v) : nullptr;
    // The comparison is exact, so a different letter case falls back to the default.
    return s && std::find(allowed.begin(), allowed.end(), *s) != allowed.end() ? *s : std::string(def);
}

void SettingsFile::set(std::string_view section, std::string_view key, Value value) {
    // A refused name is dropped silently; the caller gets no sign of it.
    if (!valid_name(section, false) || !valid_name(key, true)) return;
    Section* s = find_section(section);
    if (!s) s = &_sections.emplace_back(Section{std::string(section), {}});
    for (auto& [k, v] : s->entries) {
        if (k == key) {
            // Replaced in place, so the key keeps its position in the written text; the type may
            // change.
            v = std::move(value);
            return;
        }
    }
    s->entries.emplace_back(std::string(key), std::move(value));
}

bool SettingsFile::erase(std::string_view section, std::string_view key) {
    Section* s = find_section(section);
    if (!s) return false;
    // The section stays even when its last key goes, and to_text still writes its header.
    return std::erase_if(s->entries, [&](const auto& e) { return e.first == key; }) > 0;
}

void SettingsFile::clear() { _sections.clear(); }

bool SettingsFile::save(const fs::path& path) const { return Files::write_atomic(path, to_text()); }

bool SettingsFile::update(const fs::path& path, std::string_view section,
                          const std::vector<std::pair<std::string, Value>>& values) {
    SettingsFile file;
    const Status loaded = file.load(path);
    // Saving now would replace content that was never read.
    if (loaded == Status::Unreadable) return false;
    // An unchanged file is not rewritten: a setting stored at every start
    // costs no write and cannot lose the file to a failed one.
    bool changed = loaded != Status::Ok;
    // A missing file already counts as changed, so it is written even when the list is empty.
    for (const auto& [key, value] : values) {
        // Compared before set overwrites the old value. The type counts too: a stored integer 1
        // differs from a real 1.0 and causes a write.
        if (file.get(section, key) != value) changed = true;
        file.set(section, key, value);
    }
    return !changed || file.save(path);
}

}  // namespace quill
