/*
 * Writes a JSON tree as the bytes a DatSchema describes. Construction takes a schema and inverts
 * its slot references into a plan, so that a count field can find the lists that depend on it.
 * Each write starts a WriteRun, which walks the root class's operations in order and recurses into
 * groups and lists. A count, flag or offsets table is worked out from the tree when its own field
 * is written; the result goes into the scope, where the list picks it up, so such fields need to
 * come before their list. The first failure ends the run.
 */
#include "formats/dat_writer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <utility>

#include "engine/utf8.h"
#include "formats/dat_scope.h"

namespace quill {

namespace {

using Op = DatSchema::Op;
using Kind = DatSchema::Kind;
using Type = DatSchema::Type;
using CountKind = DatSchema::CountKind;
using Store = DatSchema::Store;

// What refers to a scope slot, so the writer can work the value out.
struct Use {
    // Count: the slot holds the operation's element count. Flag: it switches that count on. Off:
    // it is the list's offsets table. Pass: it is copied into the scopes of the elements.
    enum What : uint8_t { Count, Flag, Off, Pass } what;
    // Index into the ops of the class that owns the slot.
    uint32_t op;
};

// Where in the tree a value sits, for error messages.
struct Ctx {
    // Points at a Ctx on a caller's stack, so the chain is valid only while those calls run.
    const Ctx* parent = nullptr;
    std::string_view name;
    // Counts from 0; -1 marks a value that is not a list element.
    int64_t index = -1;
};

// Climbs from the value to the root, then prints the chain in reverse. The unnamed root adds
// nothing, so field hp in the third element of units reads "units[2].hp".
std::string path_of(const Ctx* c) {
    std::vector<const Ctx*> chain;
    for (; c; c = c->parent) chain.push_back(c);
    std::string out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!(*it)->name.empty()) {
            if (!out.empty()) out += '.';
            out += (*it)->name;
        }
        if ((*it)->index >= 0) out += "[" + std::to_string((*it)->index) + "]";
    }
    return out.empty() ? "(root)" : out;
}

// Key look-ups that start after the previous hit: trees list their keys in
// layout order, so a record is searched once rather than once per field.
class View {
public:
    // A null pointer, or a value that is not an object, gives a view in which every key is absent.
    explicit View(const JsonValue* rec) {
        if (rec && rec->is_object()) _obj = &rec->get_ref<const JsonValue::object_t&>();
    }
    // A key that holds null counts as absent, so callers need no null test of their own. The
    // result points into the tree.
    const JsonValue* get(const std::string& key) const {
        if (!_obj) return nullptr;
        const auto& v = static_cast<const JsonValue::object_t::Container&>(*_obj);
        std::size_t n = v.size();
        for (std::size_t k = 0; k < n; ++k) {
            // Wraps round from the cursor, so a key out of order is still found. Reading a, b, c
            // from a record in that order takes one comparison each, and the cursor then returns
            // to the front.
            std::size_t j = _cursor + k;
            if (j >= n) j -= n;
            if (v[j].first == key) {
                _cursor = j + 1 == n ? 0 : j + 1;
                return v[j].second.is_null() ? nullptr : &v[j].second;
            }
        }
        return nullptr;
    }
    bool empty() const { return !_obj || _obj->empty(); }

private:
    const JsonValue::object_t* _obj = nullptr;
    // Moves inside the const get, so one View must not be shared between threads.
    mutable std::size_t _cursor = 0;
};

// Each code point up to U+00FF becomes one byte: é, two bytes in UTF-8, turns into the single byte
// E9. Zero is refused, as zeros pad a text field. On false, out may hold the part converted so
// far.
bool latin1_bytes(const std::string& s, std::string& out) {
    out.clear();
    std::size_t pos = 0;
    while (pos < s.size()) {
        char32_t cp = Utf8::decode_next(s, pos);
        if (cp == 0 || cp > 0xFF) return false;
        out.push_back(static_cast<char>(static_cast<uint8_t>(cp)));
    }
    return true;
}

}  // namespace

// Built by make_plan and only read while writing. Its indices fit just the schema it was made
// from.
struct DatWriter::Plan {
    // uses[class][slot]: the operations that read that slot.
    std::vector<std::vector<std::vector<Use>>> uses;
};

namespace {

// The state of a single write: the bytes so far, the scope stack and the first error. The schema
// and the plan are held by reference and must outlive it.
class WriteRun {
public:
    WriteRun(const DatSchema& schema, const DatWriter::Plan& plan) : _s(schema), _plan(plan) { _out.reserve(1 << 16); }

    // The file's bytes. The walk below stops at the first field the layout
    // cannot hold, whose path and reason wait in _error until then.
    Result<std::vector<uint8_t>> write_root(const JsonValue& tree) {
        if (!walk_root(tree)) return quill::fail(_error);
        return std::move(_out);
    }

private:
    bool walk_root(const JsonValue& tree) {
        // A null tree is accepted and written as a root record with no field given.
        if (!tree.is_object() && !tree.is_null()) return fail(nullptr, "the tree is not an object");
        int root = _s.root();
        Ctx ctx;
        return write_class(root, _scope.push(_s.cls(root)), &tree, ctx, 0);
    }

    bool fail(const Ctx* ctx, const std::string& why) {
        // The first reason is kept, so an outer caller cannot replace the exact path recorded
        // deeper down.
        if (_error.empty()) _error = path_of(ctx) + ": " + why;
        return false;
    }

    DatScope::Slot& slot(std::size_t base, int s) { return _scope.at(base, s); }

    void put_le(uint64_t v, unsigned width) {
        // Lowest byte first: 258 in two bytes is 02 01. Negative numbers arrive in two's
        // complement, so -2 becomes FE FF.
        for (unsigned k = 0; k < width; ++k) _out.push_back(static_cast<uint8_t>(v >> (8 * k)));
    }

    // A JSON value as the field's type; out-of-range and non-numbers fail.
    bool encode(const Op& op, Type t, const JsonValue* v, const Ctx& ctx, double& written) {
        double d = 0;
        // An absent value is written as 0, so a sparse tree still fills the layout.
        if (!v) {
            d = 0;
        } else if (v->is_boolean()) {
            d = v->get<bool>() ? 1 : 0;
        } else if (v->is_number_unsigned()) {
            d = static_cast<double>(v->get<uint64_t>());
        } else if (v->is_number()) {
            d = v->get<double>();
        } else if (v->is_string() && op.store == Store::Lookup) {
            const auto& text = v->get_ref<const std::string&>();
            // Searched by text from the front, as the table is sorted by number. A lookup field
            // also takes the plain number, handled above.
            auto it = std::find_if(op.lookup.begin(), op.lookup.end(), [&](const auto& e) { return e.second == text; });
            if (it == op.lookup.end()) return fail(&ctx, "\"" + text + "\" is not one of the field's texts");
            d = static_cast<double>(it->first);
        } else {
            return fail(&ctx, "expected a number");
        }
        return encode_number(t, d, ctx, written);
    }

    bool encode_number(Type t, double d, const Ctx& ctx, double& written) {
        written = d;
        if (t == Type::Float) {
            put_le(std::bit_cast<uint32_t>(static_cast<float>(d)), 4);
            // written reports what a reader would get back, not what was asked for: 0.1 stored as
            // a float differs slightly from the double.
            written = static_cast<double>(static_cast<float>(d));
            return true;
        }
        double lo = 0, hi = 0;
        switch (t) {
            case Type::Char:
            case Type::UInt8: hi = 255; break;
            case Type::Int8:
                lo = -128;
                hi = 127;
                break;
            case Type::Int16:
                lo = -32768;
                hi = 32767;
                break;
            case Type::UInt16: hi = 65535; break;
            case Type::Int32:
                lo = -2147483648.0;
                hi = 2147483647.0;
                break;
            case Type::UInt32: hi = 4294967295.0; break;
            case Type::Float: break;
        }
        // Negated so that a NaN fails too. For UInt8, 255 passes while 256 and 1.5 fail.
        if (!(d >= lo && d <= hi) || std::floor(d) != d) {
            return fail(&ctx, format_number(d) + " does not fit the field's type");
        }
        // int64_t holds all the ranges above, and converting a negative double straight to an
        // unsigned type is undefined.
        auto iv = static_cast<int64_t>(d);
        put_le(static_cast<uint64_t>(iv), DatSchema::width_of(t));
        return true;
    }

    // 3 reads "3" and not "3.000000". The limit keeps the cast well inside int64_t.
    static std::string format_number(double d) {
        if (std::floor(d) == d && std::fabs(d) < 1e15) return std::to_string(static_cast<int64_t>(d));
        return std::to_string(d);
    }

    // Reads the slots at base, so the field that gives the count must be written first; a slot not
    // yet filled counts as 0.
    bool count_of(const DatSchema::Count& c, std::size_t base, uint64_t& n, const Ctx& ctx) {
        return _scope.count(c, base, n) || fail(&ctx, "bad count");
    }

    // A text is measured in Latin-1 bytes, so "né" counts 2 although its UTF-8 form has 3. One
    // that does not convert still gets a length here and is refused by write_counted. known turns
    // false for a value without a length, such as a number.
    static uint64_t length_of(const Op& op, const JsonValue& v, bool& known) {
        known = true;
        if (op.kind == Kind::Prim && op.text && v.is_string()) {
            std::string bytes;
            const auto& s = v.get_ref<const std::string&>();
            if (latin1_bytes(s, bytes)) return bytes.size();
            return Utf8::length(s);
        }
        if (v.is_array()) return v.size();
        known = false;
        return 0;
    }

    // Null means that no class fits. derive passes over such an element, while write_list reports
    // it.
    const DatSchema::Choice* choice_for(const Op& op, const JsonValue& elem) const {
        if (op.kind != Kind::Multi) return &op.choices[0];
        if (!elem.is_object()) return nullptr;
        auto it = elem.find(op.tag_name);
        if (it == elem.end() || !it->is_number()) return nullptr;
        double t = it->get<double>();
        for (const auto& ch : op.choices) {
            if (static_cast<double>(ch.tag) == t) return &ch;
        }
        return nullptr;
    }

    // has_count tells an empty list, which says 0, from no list having said anything.
    struct Derived {
        bool has_count = false;
        uint64_t count = 0;
        bool has_flag = false;
        bool flag = false;
    };

    // Works out a count or flag from what refers to it in the record.
    bool derive(int cls, int s, const View& rec, Derived& d, const Ctx& ctx, int depth) {
        // Past the nesting limit this gives no answer and no error; write_class is what reports
        // the depth.
        if (depth > DatSchema::MAX_NESTING) return true;
        const auto& c = _s.cls(cls);
        const auto& uses = _plan.uses[static_cast<std::size_t>(cls)][static_cast<std::size_t>(s)];
        for (const Use& u : uses) {
            const Op& op = c.ops[u.op];
            // Offsets tables are worked out entry by entry in write_counted.
            if (u.what == Use::Off) continue;
            const JsonValue* v = rec.get(op.name);
            if (!v) continue;
            if (u.what == Use::Flag) {
                if (!v->is_array()) continue;
                d.has_flag = true;
                // One non-empty list is enough to set the flag.
                d.flag = d.flag || !v->empty();
                continue;
            }
            uint64_t len = 0;
            if (u.what == Use::Count) {
                bool known = false;
                len = length_of(op, *v, known);
                if (!known) continue;
                // An empty conditional list fits both a count of 0 and a cleared flag, so it
                // leaves the count open.
                if (op.count.kind == CountKind::If && len == 0) continue;
            } else {  // Pass: from the first element present
                if (!v->is_array()) continue;
                const JsonValue* first = nullptr;
                for (const auto& e : *v) {
                    if (!e.is_null()) {
                        first = &e;
                        break;
                    }
                }
                if (!first) continue;
                const DatSchema::Choice* ch = choice_for(op, *first);
                if (!ch || ch->cls < 0) continue;
                // Finds the child's slot that receives s, then asks the child the same question.
                // With the pair (1, 0), slot 1 here becomes slot 0 there.
                int to = -1;
                for (const auto& [from, dst] : ch->pass) {
                    if (from == s) to = dst;
                }
                if (to < 0) continue;
                Derived inner;
                View sub(first);
                if (!derive(ch->cls, to, sub, inner, ctx, depth + 1)) return false;
                if (!inner.has_count) continue;
                len = inner.count;
            }
            // Everything that shares the slot must agree: lengths 3 and 4 fail, since one number
            // cannot describe both.
            if (d.has_count && d.count != len) {
                return fail(&ctx, "lists counted by \"" + c.slot_names[static_cast<std::size_t>(s)] +
                                      "\" disagree in length (" + std::to_string(d.count) + " and " +
                                      std::to_string(len) + ")");
            }
            d.has_count = true;
            d.count = len;
        }
        return true;
    }

    bool write_single(int cls, std::size_t i, std::size_t base, const View& rec, const Ctx& ctx) {
        const auto& c = _s.cls(cls);
        const Op& op = c.ops[i];
        const JsonValue* given = rec.get(op.name);
        Ctx here{&ctx, op.name, -1};
        JsonValue derived_value;
        const JsonValue* use = given;
        // Without a slot nothing depends on this field, so there is nothing to derive.
        if (op.slot >= 0) {
            Derived d;
            if (!derive(cls, op.slot, rec, d, here, 0)) return false;
            double explicit_v = 0;
            bool has_explicit = given && given->is_number();
            if (has_explicit) explicit_v = given->get<double>();
            // The lists decide. With three elements and no count given, 3 is written; a given 5 is
            // refused, not corrected.
            if (d.has_count) {
                if (has_explicit && explicit_v != static_cast<double>(d.count))
                    return fail(&here, "is " + format_number(explicit_v) + " but its list has " +
                                           std::to_string(d.count) + " elements");
                derived_value = d.count;
                use = &derived_value;
            } else if (d.has_flag) {
                if (d.flag) {
                    // A nonzero flag from the tree keeps its exact value; a zero or absent one
                    // becomes 1.
                    if (!(has_explicit && explicit_v != 0)) {
                        derived_value = 1;
                        use = &derived_value;
                    }
                } else if (has_explicit && explicit_v != 0 && flagged_count(cls, op.slot, rec) > 0) {
                    return fail(&here, "is set but the list it enables is empty");
                }
            }
        }
        if (op.abort0 && !given) {
            bool any = false;
            // An absent stop field follows the rest of its class: 1 if a later named field is
            // present, else 0, and then nothing more of the class is written. op.end keeps the
            // search inside that class.
            for (std::size_t j = i + 1; j < op.end && !any; ++j) {
                if (!c.ops[j].name.empty() && rec.get(c.ops[j].name)) any = true;
            }
            derived_value = any ? 1 : 0;
            use = &derived_value;
        }
        double written = 0;
        if (!encode(op, op.type, use, here, written)) return false;
        // write_class reads _last right after this call to decide whether an abort0 field ends the
        // class.
        _last = written;
        if (op.slot >= 0) slot(base, op.slot).value = written;
        return true;
    }

    // The explicit count behind a flag, when the flag's list is empty.
    double flagged_count(int cls, int s, const View& rec) {
        const auto& c = _s.cls(cls);
        for (const Use& u : _plan.uses[static_cast<std::size_t>(cls)][static_cast<std::size_t>(s)]) {
            if (u.what != Use::Flag) continue;
            // The count field may come after the flag in the layout, so it is read from the tree
            // and not from the scope.
            const JsonValue* n = rec.get(c.ops[u.op].count.name);
            if (n && n->is_number() && n->get<double>() > 0) return n->get<double>();
        }
        return 0;
    }

    bool write_counted(int cls, std::size_t i, std::size_t base, const View& rec, const Ctx& ctx) {
        const auto& c = _s.cls(cls);
        const Op& op = c.ops[i];
        Ctx here{&ctx, op.name, -1};
        uint64_t n = 0;
        if (!count_of(op.count, base, n, here)) return false;
        const JsonValue* given = rec.get(op.name);
        if (op.text) {
            std::string bytes;
            if (given) {
                if (!given->is_string()) return fail(&here, "expected a text");
                if (!latin1_bytes(given->get_ref<const std::string&>(), bytes))
                    return fail(&here, "text is not Latin-1 (or holds a zero)");
            }
            // n fits in 32 bits and the width is at most 4, so the product cannot overflow. Zeros
            // fill the rest: "abc" in a field of 8 bytes gets five.
            uint64_t total = n * op.width;
            if (bytes.size() > total) return fail(&here, "text longer than " + std::to_string(total) + " bytes");
            _out.insert(_out.end(), bytes.begin(), bytes.end());
            _out.insert(_out.end(), static_cast<std::size_t>(total - bytes.size()), 0);
            if (op.slot >= 0) slot(base, op.slot).value = 0;
            return true;
        }
        if (given && !given->is_array()) return fail(&here, "expected a list");
        // An offsets table follows the presence of its list's elements.
        const Op* listed = nullptr;
        if (op.slot >= 0) {
            for (const Use& u : _plan.uses[static_cast<std::size_t>(cls)][static_cast<std::size_t>(op.slot)]) {
                if (u.what == Use::Off) {
                    listed = &c.ops[u.op];
                    break;
                }
            }
        }
        std::vector<double> values;
        if (op.slot >= 0) values.reserve(static_cast<std::size_t>(n));
        if (listed) {
            const JsonValue* list = rec.get(listed->name);
            for (uint64_t k = 0; k < n; ++k) {
                bool present = list && list->is_array() && k < list->size() && !(*list)[k].is_null();
                double v = 0;
                if (present) {
                    // A present element gets its position plus one unless the tree gives a
                    // positive number; an absent one gets 0. For the elements a, null, b the table
                    // is 1, 0, 3.
                    v = static_cast<double>(k + 1);
                    if (given && k < given->size() && (*given)[k].is_number() && (*given)[k].get<double>() > 0)
                        v = (*given)[k].get<double>();
                }
                double w = 0;
                Ctx at{&here, {}, static_cast<int64_t>(k)};
                if (!encode_number(op.type, v, at, w)) return false;
                values.push_back(w);
            }
        } else {
            // Too many values fail; missing and null ones are written as 0.
            if (given && given->size() > n)
                return fail(&here,
                            "has " + std::to_string(given->size()) + " values, the layout holds " + std::to_string(n));
            for (uint64_t k = 0; k < n; ++k) {
                const JsonValue* v = given && k < given->size() ? &(*given)[k] : nullptr;
                if (v && v->is_null()) v = nullptr;
                double w = 0;
                Ctx at{&here, {}, static_cast<int64_t>(k)};
                if (!encode(op, op.type, v, at, w)) return false;
                if (op.slot >= 0) values.push_back(w);
            }
        }
        if (op.slot >= 0) {
            auto& sl = slot(base, op.slot);
            sl.value = 0;
            // write_list uses these stored values to decide which elements take bytes.
            sl.list = std::move(values);
        }
        return true;
    }

    bool write_element(const DatSchema::Choice& ch, std::size_t base, const JsonValue* elem, const Ctx& ctx, int depth,
                       double tag) {
        if (ch.cls < 0) return fail(&ctx, "unknown class");
        // The new scope starts cleared, then takes the passed values, then the tag, which wins if
        // both fill the same slot. The child's own fields may overwrite them as they are written.
        std::size_t child = _scope.push(_s.cls(ch.cls));
        _scope.pass(ch, base, child);
        if (ch.tag_slot >= 0) slot(child, ch.tag_slot).value = tag;
        // The result is held back so that the scope is popped on failure as well.
        bool ok = write_class(ch.cls, child, elem, ctx, depth + 1);
        _scope.pop(child);
        return ok;
    }

    bool write_list(const Op& op, std::size_t base, const View& rec, const Ctx& ctx, int depth) {
        Ctx here{&ctx, op.name, -1};
        uint64_t n = 0;
        if (!count_of(op.count, base, n, here)) return false;
        const JsonValue* list = rec.get(op.name);
        if (list && !list->is_array()) return fail(&here, "expected a list");
        uint64_t have = list ? list->size() : 0;
        if (have > n)
            return fail(&here, "has " + std::to_string(have) + " elements, the layout holds " + std::to_string(n));
        // A copy: element scopes pushed below may move the slots.
        std::vector<double> table;
        if (op.off_slot >= 0) table = slot(base, op.off_slot).list;
        const std::vector<double>* off = op.off_slot >= 0 ? &table : nullptr;
        for (uint64_t k = 0; k < n; ++k) {
            // Hangs on ctx and not on here; otherwise the path would name the list twice, as in
            // "units.units[2]".
            Ctx at{&ctx, op.name, static_cast<int64_t>(k)};
            const JsonValue* e = k < have && !(*list)[k].is_null() ? &(*list)[k] : nullptr;
            // An entry not above 0 means that the element takes no bytes. An index past the end of
            // the table counts as present.
            if (off && k < off->size() && !((*off)[k] > 0)) {
                if (e) return fail(&at, "present where the offsets table says absent");
                continue;
            }
            const DatSchema::Choice* ch = &op.choices[0];
            double tag = 0;
            if (op.kind == Kind::Multi) {
                // The class is chosen by a tag inside the element, so an absent element cannot be
                // filled with defaults as in a plain list.
                if (!e) return fail(&at, "an absent element in a list without offsets");
                ch = choice_for(op, *e);
                if (!ch) return fail(&at, "\"" + op.tag_name + "\" missing or without a class");
                double w = 0;
                // The tag's bytes go before the element, and write_element puts the same value
                // into the element's scope.
                if (!encode_number(op.tag_type, static_cast<double>(ch->tag), at, w)) return false;
                tag = w;
            }
            if (!write_element(*ch, base, e, at, depth, tag)) return false;
        }
        return true;
    }

    bool write_class(int cls, std::size_t base, const JsonValue* rec_json, const Ctx& ctx, int depth) {
        // The root is depth 0, so 64 levels below it pass. An absent group is still walked, so a
        // class that holds itself as a group would otherwise recurse without end.
        if (depth > DatSchema::MAX_NESTING) return fail(&ctx, "nesting too deep");
        if (rec_json && !rec_json->is_null() && !rec_json->is_object()) return fail(&ctx, "expected a record");
        View rec(rec_json);
        const auto& ops = _s.cls(cls).ops;
        for (std::size_t i = 0; i < ops.size(); ++i) {
            const Op& op = ops[i];
            switch (op.kind) {
                case Kind::Skip: _out.insert(_out.end(), static_cast<std::size_t>(op.skip), 0); break;
                case Kind::Fail: return fail(&ctx, "unknown class \"" + op.name + "\"");
                case Kind::Prim:
                    if (op.count.kind == CountKind::None) {
                        if (!write_single(cls, i, base, rec, ctx)) return false;
                        // The loop's ++i still follows: with op.end at 5, i becomes 4 and then 5,
                        // the first operation past the class.
                        if (op.abort0 && _last == 0) i = op.end - 1;
                    } else if (!write_counted(cls, i, base, rec, ctx)) {
                        return false;
                    }
                    break;
                case Kind::Group: {
                    Ctx here{&ctx, op.name, -1};
                    const JsonValue* e = rec.get(op.name);
                    // The record is the first element of its list; an empty list counts as absent.
                    if (e && op.store == Store::OneList) e = e->is_array() && !e->empty() ? &(*e)[0] : nullptr;
                    // View::get filters out null fields, but the element just taken from a list
                    // may still be null.
                    if (e && e->is_null()) e = nullptr;
                    // A group's choice has no tag slot, so the 0 goes unused. An absent group is
                    // written with default values.
                    if (!write_element(op.choices[0], base, e, here, depth, 0)) return false;
                    break;
                }
                case Kind::List:
                case Kind::Multi:
                    if (!write_list(op, base, rec, ctx, depth)) return false;
                    break;
            }
        }
        return true;
    }

    const DatSchema& _s;
    const DatWriter::Plan& _plan;
    std::vector<uint8_t> _out;
    DatScope _scope;
    std::string _error;
    double _last = 0;
};

}  // namespace

// A failed load still gives a writer; the reason waits in _status until write returns it.
DatWriter::DatWriter() : DatWriter(DatSchema::load_default()) {}

DatWriter::DatWriter(const std::filesystem::path& schema_path) : DatWriter(DatSchema::load(schema_path)) {}

// A null pointer becomes an ordinary failure with a reason.
DatWriter::DatWriter(std::shared_ptr<const DatSchema> schema)
    : DatWriter(schema ? Result<std::shared_ptr<const DatSchema>>(std::move(schema)) : fail("dat layout: none given")) {
}

DatWriter::DatWriter(Result<std::shared_ptr<const DatSchema>> schema) {
    if (schema) _schema = std::move(*schema);
    else _status = schema.failure();
    // Without a schema this returns at once and leaves no plan, which write checks for.
    make_plan();
}

DatWriter DatWriter::from_text(std::string_view schema_text) { return DatWriter(DatSchema::from_text(schema_text)); }

void DatWriter::make_plan() {
    if (!_schema) return;
    auto plan = std::make_shared<Plan>();
    const auto& classes = _schema->classes();
    plan->uses.resize(classes.size());
    // Operations name slots; this lists for each slot the operations that name it. If operation 4
    // is counted by slot 0, entry 0 of that class gets {Count, 4}.
    for (std::size_t ci = 0; ci < classes.size(); ++ci) {
        const auto& c = classes[ci];
        auto& uses = plan->uses[ci];
        uses.resize(c.slot_names.size());
        for (std::size_t i = 0; i < c.ops.size(); ++i) {
            const auto& op = c.ops[i];
            auto at = static_cast<uint32_t>(i);
            if (op.count.slot >= 0) uses[static_cast<std::size_t>(op.count.slot)].push_back({Use::Count, at});
            if (op.count.flag_slot >= 0) uses[static_cast<std::size_t>(op.count.flag_slot)].push_back({Use::Flag, at});
            if (op.off_slot >= 0) uses[static_cast<std::size_t>(op.off_slot)].push_back({Use::Off, at});
            // A "multi" may pass one slot to several classes; collecting the slots first enters
            // the operation once for each.
            std::vector<int> passed;
            for (const auto& ch : op.choices) {
                for (const auto& [from, to] : ch.pass) {
                    (void)to;
                    if (std::find(passed.begin(), passed.end(), from) == passed.end()) passed.push_back(from);
                }
            }
            for (int from : passed) uses[static_cast<std::size_t>(from)].push_back({Use::Pass, at});
        }
    }
    _plan = std::move(plan);
}

// Each call has its own WriteRun, so nothing carries over from an earlier or failed write.
Result<std::vector<uint8_t>> DatWriter::write(const JsonValue& tree) const {
    if (!_schema || !_plan) return fail(_status.error().empty() ? "dat layout not loaded" : _status.error());
    return WriteRun(*_schema, *_plan).write_root(tree);
}

}  // namespace quill
