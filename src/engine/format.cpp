/*
 * Expands printf-like templates without calling printf. fill searches for '%', read_directive
 * parses what follows, render turns the next argument into text and pad brings it to the width.
 * The stored type of the argument decides how it is read, so a directive of another kind converts
 * the value or shows it as text. No state is kept between calls.
 */
#include "engine/format.h"

#include <charconv>
#include <cmath>

#include "engine/utf8.h"

namespace quill {

namespace {

struct Directive {
    bool zero = false;
    bool left = false;
    int width = 0;
    int precision = -1;
    char kind = 0;
};

// Reads the directive after a '%' at tmpl[i]; returns the index past it, or
// 0 when the text there is not a directive this filler knows.
std::size_t read_directive(std::string_view tmpl, std::size_t i, Directive& dir) {
    while (i < tmpl.size() && (tmpl[i] == '0' || tmpl[i] == '-')) {
        (tmpl[i] == '0' ? dir.zero : dir.left) = true;
        ++i;
    }
    auto read_number = [&](int& out) {
        const std::size_t start = i;
        out = 0;
        // Three digits are enough to exceed MAX_WIDTH, and stopping there keeps out from
        // overflowing. No digits at all read as 0, so "%.f" has precision 0.
        while (i < tmpl.size() && tmpl[i] >= '0' && tmpl[i] <= '9' && i - start < 3) {
            out = out * 10 + (tmpl[i] - '0');
            ++i;
        }
        return out <= Format::MAX_WIDTH && !(i < tmpl.size() && tmpl[i] >= '0' && tmpl[i] <= '9');
    };
    // 0 is free to mean failure, because the index past a real directive is at least 2.
    if (!read_number(dir.width)) return 0;
    if (i < tmpl.size() && tmpl[i] == '.') {
        ++i;
        if (!read_number(dir.precision)) return 0;
    }
    if (i >= tmpl.size()) return 0;
    const char k = tmpl[i];
    if (k != 's' && k != 'd' && k != 'i' && k != 'f') return 0;
    dir.kind = k == 'i' ? 'd' : k;
    return i + 1;
}

std::string shortest(double v) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

std::string fixed(double v, int precision) {
    if (!std::isfinite(v)) return shortest(v);
    // 309 integer digits, sign, point and up to MAX_WIDTH decimals fit.
    char buf[400];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, precision);
    if (r.ec != std::errc()) return shortest(v);
    return std::string(buf, r.ptr);
}

std::string integer(int64_t v, int min_digits) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    std::string s(buf, r.ptr);
    if (min_digits > 0) {
        // Zeros go in behind the minus sign, which is not counted as a digit: -7 with min_digits 3
        // becomes -007.
        const std::size_t sign = v < 0 ? 1 : 0;
        const std::size_t digits = s.size() - sign;
        if (digits < static_cast<std::size_t>(min_digits)) s.insert(sign, min_digits - digits, '0');
    }
    return s;
}

// Pads to the width in code points; zeros go after a sign, and only on numbers.
void pad(std::string& out, std::string text, const Directive& dir, bool numeric) {
    const std::size_t len = Utf8::length(text);
    const auto width = static_cast<std::size_t>(dir.width);
    if (len < width) {
        const std::size_t n = width - len;
        // Left alignment wins over the zero flag, since zeros behind a number would change its
        // value: 42 under %-05d gets three spaces.
        if (dir.left) {
            text.append(n, ' ');
        } else if (dir.zero && numeric) {
            const std::size_t sign = (!text.empty() && text[0] == '-') ? 1 : 0;
            text.insert(sign, n, '0');
        } else {
            text.insert(0, n, ' ');
        }
    }
    out += text;
}

bool to_int(double v, int64_t& out) {
    // 2^63 is exactly representable; anything at or past it does not fit.
    if (!std::isfinite(v) || v >= 9223372036854775808.0 || v < -9223372036854775808.0) return false;
    // The cast drops the fraction, 2.9 to 2 and -2.9 to -2. Outside the int64 range it would be
    // undefined, hence the check first.
    out = static_cast<int64_t>(v);
    return true;
}

std::string render(const Directive& dir, const FormatArg& arg, bool& numeric) {
    numeric = !std::holds_alternative<std::string>(arg);
    switch (dir.kind) {
        case 'd': {
            if (const auto* i = std::get_if<int64_t>(&arg)) return integer(*i, dir.precision);
            if (const auto* d = std::get_if<double>(&arg)) {
                int64_t v;
                if (to_int(*d, v)) return integer(v, dir.precision);
                // A value such as 1e300 or nan cannot be shown as an integer. It is written as
                // text, and clearing numeric makes pad use spaces even with the zero flag.
                numeric = false;
                return shortest(*d);
            }
            return std::get<std::string>(arg);
        }
        case 'f': {
            const int precision = dir.precision < 0 ? 6 : dir.precision;
            if (const auto* i = std::get_if<int64_t>(&arg)) return fixed(static_cast<double>(*i), precision);
            if (const auto* d = std::get_if<double>(&arg)) {
                if (!std::isfinite(*d)) numeric = false;
                return fixed(*d, precision);
            }
            return std::get<std::string>(arg);
        }
        default: {
            // %s accepts numbers too but treats them as text, so the zero flag has no effect.
            // Precision caps the length, as in %.3s.
            numeric = false;
            std::string s = Format::to_text(arg);
            if (dir.precision >= 0) s = std::string(Utf8::cut(s, static_cast<std::size_t>(dir.precision)));
            return s;
        }
    }
}

}  // namespace

std::string Format::to_text(const FormatArg& arg) {
    if (const auto* i = std::get_if<int64_t>(&arg)) return integer(*i, 0);
    if (const auto* d = std::get_if<double>(&arg)) return shortest(*d);
    return std::get<std::string>(arg);
}

std::string Format::fill(std::string_view tmpl, std::span<const FormatArg> args) {
    std::string out;
    out.reserve(tmpl.size() + 16 * args.size());
    std::size_t next_arg = 0;
    std::size_t i = 0;
    while (i < tmpl.size()) {
        const std::size_t pct = tmpl.find('%', i);
        if (pct == std::string_view::npos) {
            out.append(tmpl.substr(i));
            break;
        }
        out.append(tmpl.substr(i, pct - i));
        if (pct + 1 < tmpl.size() && tmpl[pct + 1] == '%') {
            out += '%';
            i = pct + 2;
            continue;
        }
        Directive dir;
        const std::size_t end = read_directive(tmpl, pct + 1, dir);
        if (end == 0) {
            // Only the '%' is copied and the scan resumes right behind it, so in "50% off %s" the
            // later %s is still filled.
            out += '%';
            i = pct + 1;
            continue;
        }
        if (next_arg >= args.size()) {
            out.append(tmpl.substr(pct, end - pct));
        } else {
            // pad appends to out, which is not searched again, so a "%d" inside an argument stays
            // as it is.
            bool numeric = false;
            std::string text = render(dir, args[next_arg++], numeric);
            pad(out, std::move(text), dir, numeric);
        }
        i = end;
    }
    return out;
}

}  // namespace quill
