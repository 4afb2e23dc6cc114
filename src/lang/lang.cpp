/*
 * Holds the player's language and turns English texts into it. Tables are registered first, then a
 * language is chosen from the saved setting, the device or English, and a pointer to the current
 * table is kept for the lookups. That pointer is null when the language has no table, which is how
 * English works, and a lookup then gives back its fallback. Whatever changes the table map or the
 * code must set the pointer again. Only the device source is guarded by a lock, so callers have to
 * keep language switches and lookups from overlapping across threads.
 */
#include "lang/lang.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <mutex>

#include "engine/ascii.h"
#include "engine/files.h"
#include "engine/format.h"
#include "engine/log_sink.h"
#include "engine/settings_file.h"
#include "engine/translation.h"
#include "lang/lang_tables.h"

namespace quill {

namespace {

// Used for both reading and writing the choice; with other names, choices already saved would no
// longer be found.
constexpr std::string_view SECTION = "game";
constexpr std::string_view KEY = "language";

// Guards g_device_source, which one thread may set while another asks for the device's language.
std::mutex g_device_mutex;
std::function<std::string()> g_device_source;

// "pt_BR.UTF-8" -> "pt"; "C" and "POSIX" name no language.
std::string locale_language(const char* value) {
    // Handles an unset variable (null) as well as an empty one.
    if (!value || !*value) return {};
    std::string_view v(value);
    if (v == "C" || v == "POSIX" || v.starts_with("C.")) return {};
    std::string code;
    for (char c : v.substr(0, 2)) {
        // The cast matters: std::isalpha is undefined for negative values, which a plain char can
        // hold for bytes above 127.
        if (!std::isalpha(static_cast<unsigned char>(c))) return {};
        code += Ascii::lower(c);
    }
    // A third letter means a longer word, not a two-letter code: "spa" gives nothing, while
    // "es_MX" passes because its third character is an underscore.
    if (v.size() > 2 && std::isalpha(static_cast<unsigned char>(v[2]))) return {};
    // A single letter such as "e" gets through the loop but is too short to be a code.
    return code.size() == 2 ? code : std::string();
}

}  // namespace

Lang& Lang::instance() {
    static Lang lang;
    return lang;
}

bool Lang::is_offered(std::string_view code) {
    // Exact comparison: "es" is offered, "ES" and "es_MX" are not, so callers have to reduce a
    // locale to its lower-case code first.
    return std::any_of(LANGUAGES.begin(), LANGUAGES.end(), [&](const Language& l) { return l.code == code; });
}

void Lang::start() {
    // Widgets translate their captions through the engine's hook; only the
    // app's own service installs it, so a short-lived Lang leaves no hook behind.
    if (this == &instance()) Translation::set_hook([](std::string_view english) { return instance().t(english); });
    // Tables go in before the switch, so listeners told of the change already get translated
    // texts.
    for (const LangTable& table : LangTables::builtin()) register_table(table);
    // Not saved, so a player who never picked a language keeps following the device's setting at
    // each start.
    set_language(saved_or_device(), false);
}

void Lang::register_table(const LangTable& table) {
    // English is turned away because its texts are the keys themselves; with no table for it,
    // lookups fall through to the given text.
    if (table.code == "en" || !is_offered(table.code)) return;
    Table t;
    t.interface.reserve(table.interface.size());
    // Should a key come twice, the later text replaces the earlier one.
    for (const auto& [english, text] : table.interface) t.interface.insert_or_assign(english, text);
    t.civ_texts = table.civ_texts;
    t.chatter.insert(table.chatter.begin(), table.chatter.end());
    _tables.insert_or_assign(table.code, std::move(t));
    // The map node may have been replaced: look the current table up again.
    auto it = _tables.find(_code);
    // Also covers a table that arrives after its language was chosen: the pointer goes from null
    // to the new table without another switch.
    _current = it == _tables.end() ? nullptr : &it->second;
}

std::filesystem::path Lang::settings_path() {
    std::filesystem::path root = Files::private_root();
    // An empty root stays empty; appending the file name would turn it into a relative path in the
    // working directory.
    return root.empty() ? root : root / "game.cfg";
}

std::string Lang::device_code() {
    {
        std::lock_guard lock(g_device_mutex);
        // The source runs while the mutex is held, so it must not call device_code or
        // set_device_code_source itself: std::mutex cannot be locked again by the thread that owns
        // it.
        if (g_device_source) return g_device_source();
    }
    // Same precedence as the C library's message locale: LC_ALL overrides LC_MESSAGES, which
    // overrides LANG.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(name);
        // The first variable with a value decides, even when it names no language: with LC_ALL=C
        // and LANG=es_ES.UTF-8 the result is empty and LANG is not consulted.
        if (v && *v) return locale_language(v);
    }
    return {};
}

void Lang::set_device_code_source(std::function<std::string()> source) {
    std::lock_guard lock(g_device_mutex);
    // An empty function removes the source again, and device_code goes back to the environment.
    g_device_source = std::move(source);
}

std::string Lang::saved_or_device() {
    const std::filesystem::path path = settings_path();
    if (!path.empty()) {
        SettingsFile file;
        if (file.load(path) == SettingsFile::Status::Ok) {
            const std::string saved = file.get_string(SECTION, KEY, "");
            // A saved code that is not offered, say "fr", is passed over and the device's language
            // is tried next, just as when the file cannot be loaded.
            if (is_offered(saved)) return saved;
        }
    }
    const std::string device = device_code();
    return is_offered(device) ? device : std::string("en");
}

void Lang::set_language(std::string_view code, bool save) {
    // An unknown code becomes "en", and with save set it is "en" that gets written, not the code
    // that was asked for.
    _code = is_offered(code) ? std::string(code) : std::string("en");
    auto it = _tables.find(_code);
    _current = it == _tables.end() ? nullptr : &it->second;
    // Saving is separate from switching: when it fails, the new language still holds for this run
    // and only a warning is logged.
    if (save) {
        const std::filesystem::path path = settings_path();
        // update refuses to overwrite a file it cannot read: the player's
        // other settings are worth more than this one key.
        if (path.empty() || !SettingsFile::update(path, SECTION, {{std::string(KEY), _code}})) {
            log_warning("language choice not saved: game.cfg could not be read or written");
        }
    }
    // Sent once the code and the table pointer agree, so a listener that calls t from its handler
    // gets the new language.
    changed.emit();
    if (this == &instance()) Translation::notify_changed();
}

std::string Lang::t(std::string_view english) const {
    if (_current) {
        // The map's transparent hash and comparison let it search with the string_view directly,
        // without building a std::string for each lookup.
        auto it = _current->interface.find(english);
        if (it != _current->interface.end()) return it->second;
    }
    return std::string(english);
}

std::string Lang::text(const Refusal& refusal) const {
    if (refusal.ok()) return {};
    std::vector<FormatArg> args;
    args.reserve(refusal.args().size());
    // Arguments are looked up too, since they can be names: with Spanish current, "Castle Age" is
    // filled in as "Edad de los Castillos", while an argument without an entry goes in unchanged.
    for (const std::string& a : refusal.args()) args.emplace_back(t(a));
    return Format::fill(t(refusal.reason()), args);
}

// Looked up by civilization number, not by text: the English text serves only as the fallback and
// can be reworded without losing its translation.
std::string Lang::civ_text(int civ, std::string_view english) const {
    if (_current) {
        auto it = _current->civ_texts.find(civ);
        if (it != _current->civ_texts.end()) return it->second;
    }
    return std::string(english);
}

std::vector<std::string> Lang::chatter(std::string_view category) const {
    if (_current) {
        auto it = _current->chatter.find(category);
        if (it != _current->chatter.end()) return it->second;
    }
    // There is no English text to fall back on here, so a caller has to handle an empty list,
    // which is also the answer while English is current.
    return {};
}

}  // namespace quill
