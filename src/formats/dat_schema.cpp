/*
 * Turns a JSON layout document into a DatSchema, the flat operation lists that a reader or writer
 * walks. File and text input both end in from_json, which runs a Compiler that fills the new
 * schema's class list directly. The compiler works in passes over all classes: register names,
 * flatten operations, hand out scope slots, resolve names to slots, then measure smallest sizes.
 * Each pass needs the one before it finished for every class, because a class may refer to one
 * listed later. The first failure stops the work and comes back as text, and the half-built schema
 * is dropped.
 */
#include "formats/dat_schema.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <system_error>
#include <unordered_map>

#include "engine/files.h"

namespace quill {

namespace {

// Marks an operation whose class end is not known yet; flatten replaces it before it returns
// successfully.
constexpr uint32_t END_UNSET = UINT32_MAX;
// With counts held to 32 bits, a count times the largest type width, 4, still fits in uint64_t.
constexpr uint64_t MAX_FIXED_COUNT = UINT32_MAX;
constexpr std::size_t MAX_SCHEMA_BYTES = 16u << 20;

// Names must match exactly, case included. On false, out keeps its old value, so test the result
// before using it.
bool type_from_name(std::string_view name, DatSchema::Type& out) {
    using T = DatSchema::Type;
    static const std::pair<std::string_view, T> TYPES[] = {
        {"char", T::Char},       {"int8_t", T::Int8},   {"uint8_t", T::UInt8},   {"int16_t", T::Int16},
        {"uint16_t", T::UInt16}, {"int32_t", T::Int32}, {"uint32_t", T::UInt32}, {"float", T::Float},
    };
    for (const auto& [n, t] : TYPES) {
        if (n == name) {
            out = t;
            return true;
        }
    }
    return false;
}

// Null, lists and objects count as false. A text is judged by its length alone, so "0" and "false"
// are both true.
bool truthy(const JsonValue& v) {
    if (v.is_boolean()) return v.get<bool>();
    if (v.is_number()) return v.get<double>() != 0.0;
    if (v.is_string()) return !v.get_ref<const std::string&>().empty();
    return false;
}

// A missing key and a value that is not text both give an empty string, so callers cannot tell the
// two apart.
std::string text_of(const JsonValue& obj, const char* key) {
    auto it = obj.find(key);
    if (it == obj.end() || !it->is_string()) return {};
    return it->get<std::string>();
}

// Squeezes "a" into 0, 1 or 2: 1.5 gives 1, 7 gives 2, and a negative, missing or non-number value
// gives 0. From 1 a field reaches the scope, at 2 the output as well.
int access_of(const JsonValue& obj) {
    auto it = obj.find("a");
    if (it == obj.end() || !it->is_number()) return 0;
    double a = it->get<double>();
    return a >= 2 ? 2 : (a >= 1 ? 1 : 0);
}

// Compiles one document. The steps stop at the first failure, whose reason
// waits in _error until run hands it out.
class Compiler {
public:
    // Both references are kept, so the document and the class list must outlive the compiler.
    Compiler(const JsonValue& doc, std::vector<DatSchema::Class>& classes) : _doc(doc), _classes(classes) {}

    // root may already be set when a later step fails, so it means something only on success.
    Status run(int& root) {
        if (!compile(root)) return quill::fail(_error);
        return {};
    }

private:
    bool compile(int& root) {
        if (!_doc.is_object()) return fail("layout is not a JSON object");
        auto classes = _doc.find("classes");
        if (classes == _doc.end() || !classes->is_object()) return fail("layout has no \"classes\" object");
        // Every class is registered before any is flattened, so an operation may name a class that
        // comes later in the document. One number then stands for the same class in _sources and
        // _classes.
        for (auto it = classes->begin(); it != classes->end(); ++it) {
            if (!it.value().is_array()) return fail("class \"" + it.key() + "\" is not a list");
            _index.emplace(it.key(), static_cast<int>(_sources.size()));
            _sources.push_back(&it.value());
            DatSchema::Class c;
            c.name = it.key();
            _classes.push_back(std::move(c));
        }
        std::string root_name = text_of(_doc, "root");
        auto r = _index.find(root_name);
        if (r == _index.end()) return fail("root class \"" + root_name + "\" is not defined");
        root = r->second;
        // _classes no longer grows from here on, so references into it, such as the ops handed to
        // flatten, stay valid.
        for (std::size_t i = 0; i < _classes.size(); ++i) {
            if (!flatten(*_sources[i], true, 0, _classes[i].ops)) {
                _error = "class \"" + _classes[i].name + "\": " + _error;
                return false;
            }
        }
        // All classes need their slots before the first resolve, which looks up a child's slots to
        // pair them with the parent's.
        for (auto& c : _classes) assign_slots(c);
        for (auto& c : _classes) {
            if (!resolve(c)) {
                _error = "class \"" + c.name + "\": " + _error;
                return false;
            }
        }
        _min_state.assign(_classes.size(), 0);
        for (std::size_t i = 0; i < _classes.size(); ++i) min_size(static_cast<int>(i));
        // elem_min is stored in a pass of its own, when no class is still being measured; during
        // min_size a recursive class would count as 0.
        for (auto& c : _classes) finish_lists(c);
        return true;
    }

    // Returns false so that a failing step can record its reason and leave in one statement.
    bool fail(std::string why) {
        _error = std::move(why);
        return false;
    }

    // An unknown name gives -1, which a Choice keeps as it is and an "inc" turns into a Fail
    // operation.
    int find_class(const std::string& name) const {
        auto it = _index.find(name);
        return it == _index.end() ? -1 : it->second;
    }

    // A number is a fixed count, a text names the field that holds it, and {"if": ["f", "n"]}
    // takes the value of n while f is nonzero and 0 otherwise. out is changed only on success.
    bool parse_count(const JsonValue& v, DatSchema::Count& out, const std::string& field) {
        if (v.is_number()) {
            double d = v.get<double>();
            // The form !(d >= 0) refuses a NaN too. 12 passes, 2.5 fails because floor gives 2,
            // and 4294967296 is one too many.
            if (!(d >= 0) || d > static_cast<double>(MAX_FIXED_COUNT) || std::floor(d) != d)
                return fail("field \"" + field + "\": bad count");
            out.kind = DatSchema::CountKind::Fixed;
            out.fixed = static_cast<uint64_t>(d);
            return true;
        }
        if (v.is_string()) {
            out.kind = DatSchema::CountKind::Field;
            out.name = v.get<std::string>();
            return true;
        }
        if (v.is_object()) {
            auto it = v.find("if");
            if (it != v.end() && it->is_array() && it->size() == 2 && (*it)[0].is_string() && (*it)[1].is_string()) {
                out.kind = DatSchema::CountKind::If;
                out.flag_name = (*it)[0].get<std::string>();
                out.name = (*it)[1].get<std::string>();
                return true;
            }
        }
        return fail("field \"" + field + "\": bad count");
    }

    // No "pass" is fine and leaves the list empty. Names are taken unchecked; resolve later leaves
    // out those the child has no slot for.
    bool parse_pass(const JsonValue& desc, DatSchema::Op& op) {
        auto it = desc.find("pass");
        if (it == desc.end()) return true;
        if (!it->is_array()) return fail("field \"" + op.name + "\": \"pass\" is not a list");
        for (const auto& p : *it) {
            if (!p.is_string()) return fail("field \"" + op.name + "\": \"pass\" holds a non-text");
            op.pass_names.push_back(p.get<std::string>());
        }
        return true;
    }

    // Expands "inc" in place; out_ok is false inside an "inc" whose access
    // is below 2, whose fields reach only the scope.
    bool flatten(const JsonValue& list, bool out_ok, int depth, std::vector<DatSchema::Op>& ops) {
        using K = DatSchema::Kind;
        // A class's own list is depth 0, so 32 levels of "inc" pass and the next one fails. This
        // is what ends a class that includes itself.
        if (depth > DatSchema::MAX_INCLUDE_DEPTH) return fail("\"inc\" nested too deep (a class including itself?)");
        // Operations before start belong to the including class and get their end from that call.
        std::size_t start = ops.size();
        for (const auto& desc : list) {
            if (!desc.is_object()) return fail("an operation is not an object");
            std::string k = text_of(desc, "k");
            int a = access_of(desc);
            if (k == "inc") {
                std::string cname = text_of(desc, "c");
                int c = find_class(cname);
                // An unknown class does not stop the compiling. A Fail operation takes its place,
                // so the layout still loads and a record fails when the walk reaches this point.
                if (c < 0) {
                    DatSchema::Op op;
                    op.kind = K::Fail;
                    op.name = cname;
                    op.end = END_UNSET;
                    ops.push_back(std::move(op));
                    continue;
                }
                // Included operations land in the same array, between their neighbours. Access
                // carries down: once one "inc" on the way is below 2, nothing beneath it reaches
                // the output.
                if (!flatten(*_sources[static_cast<std::size_t>(c)], out_ok && a == 2, depth + 1, ops)) return false;
                continue;
            }
            DatSchema::Op op;
            op.end = END_UNSET;
            op.out = out_ok && a == 2;
            op.in_scope = a >= 1;
            if (k == "skip") {
                op.kind = K::Skip;
                auto n = desc.find("n");
                if (n == desc.end() || !n->is_number() || !(n->get<double>() >= 0) ||
                    n->get<double>() > static_cast<double>(MAX_FIXED_COUNT))
                    return fail("\"skip\" without a byte count");
                op.skip = static_cast<uint64_t>(n->get<double>());
                // A skip has no name, so it must stay out of the output keys that resolve checks
                // for repeats.
                op.out = op.in_scope = false;
            } else if (k == "p") {
                op.kind = K::Prim;
                op.name = text_of(desc, "n");
                if (op.name.empty()) return fail("a field without a name");
                if (!type_from_name(text_of(desc, "t"), op.type))
                    return fail("field \"" + op.name + "\": unknown type \"" + text_of(desc, "t") + "\"");
                op.width = DatSchema::width_of(op.type);
                if (auto c = desc.find("c"); c != desc.end() && !parse_count(*c, op.count, op.name)) return false;
                if (auto s = desc.find("str"); s != desc.end()) op.text = truthy(*s);
                // A text without a count becomes a text of one unit and so takes the counted path.
                // This has to come before the abort0 test, which then refuses such a text as well.
                if (op.text && op.count.kind == DatSchema::CountKind::None) {
                    op.count.kind = DatSchema::CountKind::Fixed;
                    op.count.fixed = 1;
                }
                if (auto ab = desc.find("abort0"); ab != desc.end()) op.abort0 = truthy(*ab);
                // abort0 compares one value with 0, and a counted field has no single value to
                // compare.
                if (op.abort0 && op.count.kind != DatSchema::CountKind::None)
                    return fail("field \"" + op.name + "\": abort0 on a counted field");
                // "b" and "s" need a single value, "ab" a counted one that is not text. Any other
                // text in "st" fails in the last branch instead of being ignored.
                std::string st = text_of(desc, "st");
                bool counted = op.count.kind != DatSchema::CountKind::None;
                if (st == "b" && !counted) {
                    op.store = DatSchema::Store::Bool;
                } else if (st == "s" && !counted) {
                    op.store = DatSchema::Store::Lookup;
                    auto lk = desc.find("lk");
                    if (lk == desc.end() || !lk->is_object())
                        return fail("field \"" + op.name + "\": \"s\" without \"lk\"");
                    for (auto it = lk->begin(); it != lk->end(); ++it) {
                        char* end = nullptr;
                        long long key = std::strtoll(it.key().c_str(), &end, 10);
                        // strtoll stops at the first character it cannot use, so looking for the
                        // closing zero at end refuses a key such as "12x".
                        if (it.key().empty() || *end != '\0' || !it.value().is_string())
                            return fail("field \"" + op.name + "\": bad \"lk\" entry");
                        op.lookup.emplace_back(key, it.value().get<std::string>());
                    }
                    // The order is by number first, so the writer turns a text listed under
                    // several numbers into the smallest of them.
                    std::sort(op.lookup.begin(), op.lookup.end());
                } else if (st == "ab" && counted && !op.text) {
                    op.store = DatSchema::Store::BoolList;
                } else if (!st.empty()) {
                    return fail("field \"" + op.name + "\": \"st\" \"" + st + "\" does not fit the field");
                }
            } else if (k == "grp" || k == "sub") {
                op.kind = k == "grp" ? K::Group : K::List;
                op.name = text_of(desc, "n");
                if (op.name.empty()) return fail("a \"" + k + "\" without a name");
                DatSchema::Choice ch;
                ch.cls = find_class(text_of(desc, "c"));  // unknown: fails when read
                // A group or list holds exactly one choice, and code that takes choices[0] depends
                // on that.
                op.choices.push_back(std::move(ch));
                if (op.kind == K::Group) {
                    std::string st = text_of(desc, "st");
                    if (st == "ac") op.store = DatSchema::Store::OneList;
                    else if (!st.empty()) return fail("field \"" + op.name + "\": \"st\" \"" + st + "\" on a group");
                } else {
                    auto len = desc.find("len");
                    if (len == desc.end()) return fail("list \"" + op.name + "\" without \"len\"");
                    if (!parse_count(*len, op.count, op.name)) return false;
                    op.off_name = text_of(desc, "off");
                    if (!parse_pass(desc, op)) return false;
                }
            } else if (k == "multi") {
                op.kind = K::Multi;
                op.name = text_of(desc, "n");
                if (op.name.empty()) return fail("a \"multi\" without a name");
                auto len = desc.find("len");
                if (len == desc.end()) return fail("list \"" + op.name + "\" without \"len\"");
                if (!parse_count(*len, op.count, op.name)) return false;
                op.off_name = text_of(desc, "off");
                if (!parse_pass(desc, op)) return false;
                auto sub = desc.find("sub");
                if (sub == desc.end() || !sub->is_object() || !type_from_name(text_of(*sub, "t"), op.tag_type) ||
                    op.tag_type == DatSchema::Type::Float)
                    return fail("list \"" + op.name + "\": bad tag \"sub\"");
                // A tag without a name still takes its bytes, but it goes neither to the output
                // nor into a scope.
                op.tag_width = DatSchema::width_of(op.tag_type);
                op.tag_name = text_of(*sub, "n");
                op.tag_out = access_of(*sub) == 2 && !op.tag_name.empty();
                op.tag_in_scope = access_of(*sub) >= 1 && !op.tag_name.empty();
                auto cls = desc.find("cls");
                if (cls == desc.end() || !cls->is_object()) return fail("list \"" + op.name + "\" without \"cls\"");
                for (auto it = cls->begin(); it != cls->end(); ++it) {
                    char* end = nullptr;
                    long long tag = std::strtoll(it.key().c_str(), &end, 10);
                    if (it.key().empty() || *end != '\0' || !it.value().is_string())
                        return fail("list \"" + op.name + "\": bad \"cls\" entry");
                    DatSchema::Choice ch;
                    ch.tag = tag;
                    // An unknown class stays as -1 under its tag, so other tags remain usable and
                    // an element carrying this one fails.
                    ch.cls = find_class(it.value().get<std::string>());
                    op.choices.push_back(std::move(ch));
                }
                std::sort(op.choices.begin(), op.choices.end(),
                          [](const DatSchema::Choice& x, const DatSchema::Choice& y) { return x.tag < y.tag; });
            } else {
                return fail("unknown operation kind \"" + k + "\"");
            }
            ops.push_back(std::move(op));
        }
        // abort0 here skips to the end of this class, not of its includer.
        for (std::size_t i = start; i < ops.size(); ++i) {
            // Operations of an inner "inc" already have their end and are left alone. For x, an
            // "inc" of two operations, then w, the inner two get end 3 while x and w get 4.
            if (ops[i].end == END_UNSET) ops[i].end = static_cast<uint32_t>(ops.size());
        }
        return true;
    }

    // A name gets its slot at first mention, and its position in slot_names is the slot number.
    // Two lists counted by the same field therefore share one slot.
    static void add_slot(DatSchema::Class& c, const std::string& name) {
        if (name.empty()) return;
        if (std::find(c.slot_names.begin(), c.slot_names.end(), name) == c.slot_names.end())
            c.slot_names.push_back(name);
    }

    // Only names something refers to get a slot; the rest of the scope is
    // never read, so it is never kept.
    static void assign_slots(DatSchema::Class& c) {
        for (const auto& op : c.ops) {
            // The count's name goes before the flag's: if {"if": ["f", "n"]} is the first
            // reference in a class, n gets slot 0 and f slot 1.
            if (op.count.kind == DatSchema::CountKind::Field || op.count.kind == DatSchema::CountKind::If)
                add_slot(c, op.count.name);
            if (op.count.kind == DatSchema::CountKind::If) add_slot(c, op.count.flag_name);
            add_slot(c, op.off_name);
            // A passed name gets a slot in the parent even if no child refers to it, so the parent
            // side of a pass pair is never -1.
            for (const auto& p : op.pass_names) add_slot(c, p);
        }
    }

    static int slot_in(const DatSchema::Class& c, const std::string& name) {
        auto it = std::find(c.slot_names.begin(), c.slot_names.end(), name);
        return it == c.slot_names.end() ? -1 : static_cast<int>(it - c.slot_names.begin());
    }

    bool resolve(DatSchema::Class& c) {
        // The views point into each op.name; c.ops is not resized in this loop, so they stay
        // valid.
        std::vector<std::string_view> keys;
        for (auto& op : c.ops) {
            // A field that nothing refers to keeps slot -1, and its value is not stored. A field
            // with access 0 does not fill a slot even when a count names it.
            if (op.kind == DatSchema::Kind::Prim && op.in_scope) op.slot = slot_in(c, op.name);
            if (op.count.kind == DatSchema::CountKind::Field || op.count.kind == DatSchema::CountKind::If)
                op.count.slot = slot_in(c, op.count.name);
            if (op.count.kind == DatSchema::CountKind::If) op.count.flag_slot = slot_in(c, op.count.flag_name);
            if (!op.off_name.empty()) op.off_slot = slot_in(c, op.off_name);
            for (auto& ch : op.choices) {
                if (ch.cls < 0) continue;
                const auto& child = _classes[static_cast<std::size_t>(ch.cls)];
                for (const auto& p : op.pass_names) {
                    // A pair is made only if the child refers to the name. With parent slots n, m
                    // and a child slot m, passing m gives the pair (1, 0).
                    int to = slot_in(child, p);
                    if (to >= 0) ch.pass.emplace_back(slot_in(c, p), to);
                }
                if (op.tag_in_scope) ch.tag_slot = slot_in(child, op.tag_name);
                if (op.tag_out) {
                    // The tag goes out in the element's record beside the child's own fields, so a
                    // child field of the same name would put that key there twice.
                    for (const auto& cop : child.ops) {
                        if (cop.out && cop.name == op.tag_name) {
                            _classes[static_cast<std::size_t>(ch.cls)].unique_keys = false;
                            break;
                        }
                    }
                }
            }
            if (op.out) keys.push_back(op.name);
        }
        c.out_fields = keys.size() + 1;  // room for a tag
        // Sorting brings equal names together for adjacent_find. unique_keys is cleared here or
        // through a parent's tag above and nothing sets it back, so the order of the classes does
        // not matter.
        std::sort(keys.begin(), keys.end());
        if (std::adjacent_find(keys.begin(), keys.end()) != keys.end()) c.unique_keys = false;
        return true;
    }

    // Fewest bytes a record of class i can take; a class reached again while
    // it is being measured (recursion through lists) counts as 0.
    uint64_t min_size(int i) {
        auto idx = static_cast<std::size_t>(i);
        if (_min_state[idx] == 2) return _classes[idx].min_size;
        if (_min_state[idx] == 1) return 0;
        // Marked before its operations are visited, which is what ends the recursion.
        _min_state[idx] = 1;
        const auto& ops = _classes[idx].ops;
        std::vector<uint64_t> m(ops.size() + 1, 0);
        // Runs from the back, with m[j] the fewest bytes from operation j to the end. For a
        // one-byte abort0 field followed by two 4-byte fields, m is 1, 8, 4, 0: the first entry is
        // its own byte plus the cheaper of 8 and the jump to 0.
        for (std::size_t j = ops.size(); j-- > 0;) {
            const auto& op = ops[j];
            uint64_t own = op_min(op);
            uint64_t rest = m[j + 1];
            // The jump leads to op.end, which for a field from an "inc" can lie before the end of
            // the array, so the including class's remaining operations still count.
            if (op.abort0) rest = std::min(rest, m[std::min<std::size_t>(op.end, ops.size())]);
            m[j] = sat_add(own, rest);
        }
        _classes[idx].min_size = m[0];
        _min_state[idx] = 2;
        return m[0];
    }

    // Sums and products stick at UINT64_MAX instead of wrapping round to a small number.
    static uint64_t sat_add(uint64_t a, uint64_t b) { return a > UINT64_MAX - b ? UINT64_MAX : a + b; }
    static uint64_t sat_mul(uint64_t a, uint64_t b) { return (b != 0 && a > UINT64_MAX / b) ? UINT64_MAX : a * b; }

    // The class of an element is not known beforehand, so the cheapest choice counts. Classes of
    // at least 6 and 3 bytes behind a 2-byte tag give 3 + 2 = 5.
    uint64_t elem_min(const DatSchema::Op& op) {
        uint64_t best = UINT64_MAX;
        for (const auto& ch : op.choices) best = std::min(best, ch.cls < 0 ? 0 : min_size(ch.cls));
        // With no choices at all, best still has its start value and becomes 0.
        if (best == UINT64_MAX) best = 0;
        return op.kind == DatSchema::Kind::Multi ? sat_add(best, op.tag_width) : best;
    }

    // Counts bytes only where the data cannot lower them. A count taken from a field may be 0, and
    // an offsets table may leave elements out, so both give 0. Three fixed elements of at least 5
    // bytes give 15.
    uint64_t op_min(const DatSchema::Op& op) {
        using K = DatSchema::Kind;
        bool fixed = op.count.kind == DatSchema::CountKind::Fixed;
        switch (op.kind) {
            case K::Skip: return op.skip;
            case K::Prim:
                if (op.count.kind == DatSchema::CountKind::None) return op.width;
                return fixed ? sat_mul(op.count.fixed, op.width) : 0;
            case K::Group: return elem_min(op);
            case K::List:
            case K::Multi: return (fixed && op.off_name.empty()) ? sat_mul(op.count.fixed, elem_min(op)) : 0;
            case K::Fail: return 0;
        }
        return 0;
    }

    void finish_lists(DatSchema::Class& c) {
        for (auto& op : c.ops) {
            if (op.kind == DatSchema::Kind::List || op.kind == DatSchema::Kind::Multi ||
                op.kind == DatSchema::Kind::Group)
                op.elem_min = elem_min(op);
        }
    }

    const JsonValue& _doc;
    std::vector<DatSchema::Class>& _classes;
    // Points into _doc, one entry per class in the order of _classes.
    std::vector<const JsonValue*> _sources;
    std::unordered_map<std::string, int> _index;
    // Per class: 0 is not measured, 1 is being measured, 2 means min_size is final.
    std::vector<int> _min_state;
    std::string _error;
};

}  // namespace

uint8_t DatSchema::width_of(Type type) {
    switch (type) {
        case Type::Char:
        case Type::Int8:
        case Type::UInt8: return 1;
        case Type::Int16:
        case Type::UInt16: return 2;
        case Type::Int32:
        case Type::UInt32:
        case Type::Float: return 4;
    }
    // Reached only by a value that is none of the enumerators.
    return 1;
}

Result<std::shared_ptr<const DatSchema>> DatSchema::from_json(const JsonValue& doc) {
    auto schema = std::make_shared<DatSchema>();
    // The compiler's pointers into doc end with this call and the schema keeps its own strings, so
    // doc may be dropped afterwards.
    Compiler compiler(doc, schema->_classes);
    if (Status compiled = compiler.run(schema->_root); !compiled) return fail("dat layout: " + compiled.error());
    return std::shared_ptr<const DatSchema>(std::move(schema));
}

Result<std::shared_ptr<const DatSchema>> DatSchema::from_text(std::string_view text) {
    auto doc = Json::parse(text);
    if (!doc) return fail("dat layout: not valid JSON");
    return from_json(*doc);
}

Result<std::shared_ptr<const DatSchema>> DatSchema::load(const std::filesystem::path& path) {
    auto text = Files::read_file(path, MAX_SCHEMA_BYTES);
    if (!text) return fail("dat layout: cannot read " + path.string());
    return from_text(*text);
}

// Returns the first folder's file that exists. For /opt/app/bin/tool it tries /opt/app/bin/data,
// then /opt/app/data, then the folders set at build time.
std::filesystem::path DatSchema::default_path() {
    std::vector<std::filesystem::path> places;
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // If the link cannot be read, as on a system without /proc, the build-time folders are the
    // only ones left.
    if (!ec) {
        places.push_back(exe.parent_path() / "data");
        places.push_back(exe.parent_path().parent_path() / "data");
    }
#ifdef QUILL_DATA_BUILD_DIR
    places.emplace_back(QUILL_DATA_BUILD_DIR);
#endif
#ifdef QUILL_DATA_SOURCE_DIR
    places.emplace_back(QUILL_DATA_SOURCE_DIR);
#endif
    for (const auto& dir : places) {
        auto file = dir / "dat_schema.json";
        // The form with ec does not throw, so a folder that cannot be examined is passed over like
        // one without the file.
        if (std::filesystem::is_regular_file(file, ec)) return file;
    }
    return {};
}

Result<std::shared_ptr<const DatSchema>> DatSchema::load_default() {
    auto path = default_path();
    if (path.empty()) return fail("dat layout: data/dat_schema.json not found");
    return load(path);
}

// Compares the names in turn, so keep the result instead of asking again for each record.
int DatSchema::class_index(std::string_view name) const {
    for (std::size_t i = 0; i < _classes.size(); ++i) {
        if (_classes[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

int DatSchema::slot_of(int cls, std::string_view name) const {
    // The index may be the -1 that class_index returns, so an invalid class gives the same answer
    // as an unknown name.
    if (cls < 0 || static_cast<std::size_t>(cls) >= _classes.size()) return -1;
    const auto& names = _classes[static_cast<std::size_t>(cls)].slot_names;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace quill
