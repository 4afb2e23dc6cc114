/*
 * Prints a value back as script text, walking nested lists with a stack of its own and calling
 * itself just for the plain values inside them.
 */
#include "ai/ai_value.h"

namespace quill {

std::string AiValue::print() const {
    std::string out;
    print_to(out);
    return out;
}

void AiValue::print_to(std::string& out) const {
    switch (kind) {
        case Kind::Int: out += std::to_string(num); return;
        case Kind::Word: out += text; return;
        case Kind::Text:
            out += '"';
            out += text;
            out += '"';
            return;
        case Kind::List: break;
    }
    // Iterative, so a deep value cannot exhaust the stack while it is printed.
    struct Frame {
        const AiValue* list;
        std::size_t next;
    };
    std::vector<Frame> stack{{this, 0}};
    out += '(';
    while (!stack.empty()) {
        Frame& f = stack.back();
        if (f.next == f.list->items.size()) {
            out += ')';
            stack.pop_back();
            continue;
        }
        const AiValue& v = f.list->items[f.next];
        // next moves on before the push_back() below, which can move the frames and leave f
        // dangling. The space goes before each item but the first.
        if (f.next++ > 0) out += ' ';
        if (v.kind == Kind::List) {
            out += '(';
            stack.push_back({&v, 0});
        } else {
            v.print_to(out);
        }
    }
}

}  // namespace quill
