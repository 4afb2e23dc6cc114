// Outside text through the engine's text parsers: settings files, JSON, %
// templates, UTF-8, real numbers and log escaping must take any bytes
// without crashing.
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/format.h"
#include "engine/json.h"
#include "engine/log_sink.h"
#include "engine/real_number.h"
#include "engine/settings_file.h"
#include "engine/utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using namespace quill;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    SettingsFile settings;
    if (settings.parse(text)) {
        SettingsFile back;
        if (!back.parse(settings.to_text())) __builtin_trap();
    }
    if (const auto json = Json::parse(text, 64)) Json::dump(*json, 1);

    const std::vector<FormatArg> args = {int64_t(-7), 2.5, std::string(text.substr(0, 8))};
    Format::fill(text, args);

    const std::string clean = Utf8::sanitize(text);
    if (!Utf8::valid(clean) || Utf8::length(clean) != Utf8::length(text)) __builtin_trap();
    Utf8::substr(text, size % 7, size % 5);
    LogSink::escape_control(text);

    // A number read is finite, and what to_chars writes of it reads back the same.
    if (const std::optional<double> d = RealNumber::parse(text)) {
        if (!std::isfinite(*d)) __builtin_trap();
        char buf[64];
        const std::to_chars_result written = std::to_chars(buf, buf + sizeof buf, *d);
        if (RealNumber::parse(std::string_view(buf, written.ptr)) != *d) __builtin_trap();
    }
    return 0;
}
