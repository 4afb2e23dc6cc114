#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace quill {

// A small INI-like file: "[section]" lines, then "key=value" lines whose value
// is a double-quoted string, an integer, a real or true/false. Keys before
// any section line belong to the section "". Section and key order is kept
// so a rewritten file reads like the one the player last saw.
class SettingsFile {
public:
    using Value = std::variant<bool, int64_t, double, std::string>;
    enum class Status { Ok, Missing, Unreadable };

    static constexpr std::size_t MAX_BYTES = 1u << 20;

    struct Section {
        std::string name;
        std::vector<std::pair<std::string, Value>> entries;
    };

    // Replaces the content. Malformed lines are skipped; Unreadable (the file
    // exists but cannot be read, is not text or is over MAX_BYTES) and
    // Missing leave the content empty.
    Status load(const std::filesystem::path& path);
    // Same parse from memory; false when the text is not text.
    bool parse(std::string_view text);
    std::string to_text() const;

    std::optional<Value> get(std::string_view section, std::string_view key) const;
    bool has(std::string_view section, std::string_view key) const;

    // Typed readers: the value is kept only when it has the right type (and
    // is allowed); ranged readers clamp a number into [lo, hi].
    int64_t get_int(std::string_view section, std::string_view key, int64_t def) const;
    int64_t get_int_in(std::string_view section, std::string_view key, int64_t def,
                       std::span<const int64_t> allowed) const;
    int64_t get_int_clamped(std::string_view section, std::string_view key, int64_t def, int64_t lo, int64_t hi) const;
    // An integer is accepted for a real; NaN and infinities give the default.
    double get_real(std::string_view section, std::string_view key, double def) const;
    double get_real_clamped(std::string_view section, std::string_view key, double def, double lo, double hi) const;
    bool get_bool(std::string_view section, std::string_view key, bool def) const;
    std::string get_string(std::string_view section, std::string_view key, std::string_view def) const;
    std::string get_string_in(std::string_view section, std::string_view key, std::string_view def,
                              std::span<const std::string_view> allowed) const;

    // Ignored for a name that could not be written and read back (empty key,
    // line breaks, '=' in a key, surrounding blanks, a leading '[', ';' or '#').
    // Non-finite reals are kept in memory but not written.
    void set(std::string_view section, std::string_view key, Value value);
    bool erase(std::string_view section, std::string_view key);
    void clear();
    const std::vector<Section>& sections() const { return _sections; }

    // Atomic: written under a temporary name, then renamed.
    bool save(const std::filesystem::path& path) const;

    // Loads, sets the keys, saves the whole file. A file that exists but is
    // Unreadable is left untouched and the call fails: it is never replaced
    // by one holding only the new keys.
    static bool update(const std::filesystem::path& path, std::string_view section,
                       const std::vector<std::pair<std::string, Value>>& values);

private:
    Section* find_section(std::string_view name);
    const Section* find_section(std::string_view name) const;
    const Value* find(std::string_view section, std::string_view key) const;

    std::vector<Section> _sections;
};

}  // namespace quill
