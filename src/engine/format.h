#pragma once
#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace quill {

using FormatArg = std::variant<int64_t, double, std::string>;

// Fills a "%" template (%s %d %i %f with optional 0 flag, width and precision
// up to 20, and %%) from typed arguments. Templates come from tables and
// translations, so nothing the template says can read past the arguments:
// a missing argument leaves the directive as written, extra ones are
// ignored, unknown directives are copied, and inserted text is never scanned.
class Format {
public:
    static constexpr int MAX_WIDTH = 20;

    static std::string fill(std::string_view tmpl, std::span<const FormatArg> args);

    template <class... A>
    static std::string of(std::string_view tmpl, A&&... a) {
        if constexpr (sizeof...(A) == 0) {
            return fill(tmpl, {});
        } else {
            const FormatArg args[] = {to_arg(std::forward<A>(a))...};
            return fill(tmpl, args);
        }
    }

    // A number as %s shows it: integers in full, reals in their shortest
    // exact form.
    static std::string to_text(const FormatArg& arg);

private:
    template <class T>
    static FormatArg to_arg(T&& v) {
        using D = std::remove_cvref_t<T>;
        if constexpr (std::is_same_v<D, FormatArg>) {
            return std::forward<T>(v);
        } else if constexpr (std::is_same_v<D, char>) {
            return std::string(1, v);
        } else if constexpr (std::is_same_v<D, bool>) {
            return static_cast<int64_t>(v ? 1 : 0);
        } else if constexpr (std::is_integral_v<D> && std::is_unsigned_v<D> && sizeof(D) >= sizeof(int64_t)) {
            // Beyond int64 the value is kept as a real rather than wrapped.
            if (v > static_cast<D>(INT64_MAX)) return static_cast<double>(v);
            return static_cast<int64_t>(v);
        } else if constexpr (std::is_integral_v<D> || std::is_enum_v<D>) {
            return static_cast<int64_t>(v);
        } else if constexpr (std::is_floating_point_v<D>) {
            return static_cast<double>(v);
        } else {
            static_assert(std::is_convertible_v<T, std::string_view>, "Format::of takes numbers and strings");
            return std::string(std::string_view(v));
        }
    }
};

}  // namespace quill
