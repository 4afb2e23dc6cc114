#pragma once
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace quill {

// What a failed call carries back: one English message for the log, the
// import screen or the command line. Made with fail("...") and converted
// implicitly into any Result, so a function returns either its value or
// fail(...).
struct Failure {
    std::string message;
};

inline Failure fail(std::string message) { return Failure{std::move(message)}; }

// The one way a fallible call reports: a value, or a Failure with its
// message. Nothing here throws; value() on a failure is a programming
// error caught by the assertion in debug builds.
template <class T = void>
class [[nodiscard]] Result {
public:
    Result(T value) : _v(std::in_place_index<0>, std::move(value)) {}
    Result(Failure failure) : _v(std::in_place_index<1>, std::move(failure)) {}
    template <class U>
        requires(std::is_constructible_v<T, U&&> && !std::is_same_v<std::remove_cvref_t<U>, T> &&
                 !std::is_same_v<std::remove_cvref_t<U>, Failure> && !std::is_same_v<std::remove_cvref_t<U>, Result>)
    Result(U&& value) : _v(std::in_place_index<0>, T(std::forward<U>(value))) {}

    bool ok() const { return _v.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() & { return std::get<0>(_v); }
    const T& value() const& { return std::get<0>(_v); }
    T&& value() && { return std::get<0>(std::move(_v)); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }
    T&& operator*() && { return std::move(*this).value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    T value_or(T fallback) const& { return ok() ? value() : std::move(fallback); }

    // Empty when ok.
    const std::string& error() const {
        static const std::string none;
        return ok() ? none : std::get<1>(_v).message;
    }
    // The failure itself, to pass up unchanged: `return r.failure();`.
    Failure failure() const { return Failure{error()}; }

private:
    std::variant<T, Failure> _v;
};

// A call that returns nothing but may fail.
template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Failure failure) : _error(std::move(failure.message)), _failed(true) {}

    bool ok() const { return !_failed; }
    explicit operator bool() const { return ok(); }
    const std::string& error() const { return _error; }
    Failure failure() const { return Failure{_error}; }

private:
    std::string _error;
    bool _failed = false;
};

using Status = Result<void>;

}  // namespace quill
