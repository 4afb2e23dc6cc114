#pragma once
#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/refusal.h"
#include "engine/signal.h"
#include "lang/lang_table.h"

namespace quill {

// The current language and the lookup of every text shown to the player.
// English texts are the keys; a text without an entry, and every text while
// English is chosen, comes back as given. The choice is kept under
// "language" in section "game" of game.cfg.
//
// `changed` is sent after every switch, also when the language stays the
// same.
class Lang {
public:
    struct Language {
        std::string_view code;
        std::string_view name;
    };
    static constexpr std::array<Language, 3> LANGUAGES = {
        {{"en", "English"}, {"es", "Espa\xc3\xb1ol"}, {"pt", "Portugu\xc3\xaas"}}};

    // The app's one translation service.
    static Lang& instance();

    Lang() = default;
    Lang(const Lang&) = delete;
    Lang& operator=(const Lang&) = delete;

    // Registers the shipped tables and switches to saved_or_device, unsaved.
    void start();
    // Replaces any table registered for the same code; ignored for English
    // and for codes that are not offered.
    void register_table(const LangTable& table);

    // The saved choice when it is one of LANGUAGES, else the device's
    // language when it is, else "en".
    static std::string saved_or_device();
    static bool is_offered(std::string_view code);

    void set_language(std::string_view code, bool save = true);
    const std::string& code() const { return _code; }

    std::string t(std::string_view english) const;
    // A refusal as the player reads it: its template and each argument
    // translated, then filled; empty when nothing was refused.
    std::string text(const Refusal& refusal) const;
    std::string civ_text(int civ, std::string_view english) const;
    std::vector<std::string> chatter(std::string_view category) const;

    Signal<> changed;

    // game.cfg in private storage; empty when there is no private storage.
    static std::filesystem::path settings_path();
    // The device's two-letter language code. Taken from the locale
    // environment unless a source is set (the OS service, tests).
    static std::string device_code();
    static void set_device_code_source(std::function<std::string()> source);

private:
    struct StringHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    struct Table {
        std::unordered_map<std::string, std::string, StringHash, std::equal_to<>> interface;
        std::map<int, std::string> civ_texts;
        std::map<std::string, std::vector<std::string>, std::less<>> chatter;
    };
    std::string _code = "en";
    std::map<std::string, Table, std::less<>> _tables;
    const Table* _current = nullptr;
};

}  // namespace quill
