#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quill {

// One value of a rule script as the reader makes it: a list, an integer, a
// word (kept with its case) or a string literal. Literals are a kind of
// their own so that a literal is never taken for a word or a constant.
struct AiValue {
    enum class Kind { List, Int, Word, Text };

    Kind kind = Kind::List;
    int64_t num = 0;
    std::string text;
    std::vector<AiValue> items;

    static AiValue integer(int64_t n) {
        AiValue v;
        v.kind = Kind::Int;
        v.num = n;
        return v;
    }
    static AiValue word(std::string w) {
        AiValue v;
        v.kind = Kind::Word;
        v.text = std::move(w);
        return v;
    }
    static AiValue literal(std::string s) {
        AiValue v;
        v.kind = Kind::Text;
        v.text = std::move(s);
        return v;
    }

    bool is_list() const { return kind == Kind::List; }
    bool is_word() const { return kind == Kind::Word; }
    bool is_word(std::string_view w) const { return kind == Kind::Word && text == w; }
    // The head word of a list, or empty.
    std::string_view head() const {
        return kind == Kind::List && !items.empty() && items[0].kind == Kind::Word ? std::string_view(items[0].text)
                                                                                   : std::string_view();
    }
    // The printed form: lists in parentheses, literals in double quotes.
    std::string print() const;
    void print_to(std::string& out) const;

    bool operator==(const AiValue&) const = default;
};

}  // namespace quill
