#pragma once
#include <string>
#include <utility>
#include <vector>

namespace quill {

// The answer of a player request (train, research, place, unlock): empty
// when the request may go ahead, else the reason to show. The reason is an
// English template with its arguments, translated and filled when shown,
// so the interface, the rivals and the scripts ask the same function and
// only the interface pays for the text.
class [[nodiscard]] Refusal {
public:
    Refusal() = default;
    static Refusal because(std::string reason, std::vector<std::string> args = {}) {
        Refusal r;
        r._reason = std::move(reason);
        r._args = std::move(args);
        return r;
    }

    bool ok() const { return _reason.empty(); }
    bool refused() const { return !_reason.empty(); }
    // The English template ("Needs %s"); empty when not refused.
    const std::string& reason() const { return _reason; }
    const std::vector<std::string>& args() const { return _args; }

    bool operator==(const Refusal&) const = default;

private:
    std::string _reason;
    std::vector<std::string> _args;
};

}  // namespace quill
