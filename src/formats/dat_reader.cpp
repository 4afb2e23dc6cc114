/*
 * Decodes a binary file into nested JSON by interpreting the op list of each class in a DatSchema.
 * DatReader holds the loaded layout or the reason it failed, and each read builds a Run that
 * carries the byte position, the scope of values read so far and a work budget. Run recurses from
 * read_class through read_list and read_element back to read_class, one scope frame per element.
 * Values stored in a frame later serve as counts, offset tables or inputs to child classes, so ops
 * must run in layout order. The first failure unwinds the whole walk, and read then drops the
 * partial record.
 */
#include "formats/dat_reader.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/byte_reader.h"
#include "engine/format.h"
#include "engine/log_sink.h"
#include "formats/dat_scope.h"

namespace quill {

namespace {

using Op = DatSchema::Op;
using Kind = DatSchema::Kind;
using Type = DatSchema::Type;
using CountKind = DatSchema::CountKind;
using Store = DatSchema::Store;

// One decoded number. Integers up to 32 bits, signed or not, fit i without loss and also convert
// to double exactly; floats stay apart so that they are written to JSON as reals.
struct Raw {
    int64_t i = 0;
    float f = 0;
    bool is_float = false;
    double as_double() const { return is_float ? static_cast<double>(f) : static_cast<double>(i); }
};

// Does no bounds check of its own: the caller must either test r.ok() afterwards or have confirmed
// beforehand that the bytes are there.
inline Raw read_raw(ByteReader& r, Type t) {
    Raw v;
    switch (t) {
        case Type::Char:
        case Type::UInt8: v.i = r.u8(); break;
        case Type::Int8: v.i = r.i8(); break;
        case Type::Int16: v.i = r.i16(); break;
        case Type::UInt16: v.i = r.u16(); break;
        case Type::Int32: v.i = r.i32(); break;
        case Type::UInt32: v.i = r.u32(); break;
        case Type::Float:
            v.f = r.f32();
            v.is_float = true;
            break;
    }
    return v;
}

inline JsonValue to_json(const Raw& v) {
    if (v.is_float) return JsonValue(static_cast<double>(v.f));
    return JsonValue(v.i);
}

// The bytes before the first zero; bytes above 127 are ISO 8859-1 code
// points, stored as UTF-8.
std::string latin1_text(std::span<const uint8_t> bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (uint8_t b : bytes) {
        if (b == 0) break;
        if (b < 0x80) {
            out.push_back(static_cast<char>(b));
        } else {
            // Two bytes are enough for code points up to 255: 0xE9 becomes 0xC3 0xA9.
            out.push_back(static_cast<char>(0xC0 | (b >> 6)));
            out.push_back(static_cast<char>(0x80 | (b & 0x3F)));
        }
    }
    return out;
}

// Appends to a record whose class repeats no key: ordered_json's own insert
// searches the keys first, which turns a 100-field unit record quadratic.
inline void put(JsonValue& rec, bool unique, const std::string& key, JsonValue&& value) {
    if (unique) {
        auto& obj = rec.get_ref<JsonValue::object_t&>();
        static_cast<JsonValue::object_t::Container&>(obj).emplace_back(key, std::move(value));
    } else {
        // A repeated key replaces the earlier value here, whereas the fast path above would leave
        // two entries under one name.
        rec[key] = std::move(value);
    }
}

// The state of a single parse. The budget, 16 steps per input byte plus 65536, is spent by ops and
// list elements alike, so a layout whose elements take no bytes still comes to an end.
class Run {
public:
    Run(const DatSchema& schema, std::span<const uint8_t> data)
        : _schema(schema), _r(data), _budget(data.size() * 16 + 65536) {}

    bool read_root(JsonValue& out) {
        int root = _schema.root();
        return read_class(root, _scope.push(_schema.cls(root)), &out, 0);
    }

    std::size_t pos() const { return _r.pos(); }
    const char* why() const { return _why; }

private:
    // Keeps the first reason, the one nearest the cause, and returns false so that callers can
    // fail in one statement.
    bool fail(const char* why) {
        if (!_why) _why = why;
        return false;
    }

    bool count_of(const DatSchema::Count& c, std::size_t base, uint64_t& n) {
        return _scope.count(c, base, n) || fail("bad count");
    }

    bool read_prim(const Op& op, std::size_t base, JsonValue* rec, bool unique) {
        if (op.count.kind == CountKind::None) {
            // Nothing will use this value, so its bytes are passed over without decoding. An op
            // with abort0 never takes this path, because read_class needs _last from it.
            if (!op.in_scope && !op.out && !op.abort0) {
                if (!_r.skip(op.width)) return fail("read past the end");
                return true;
            }
            Raw v = read_raw(_r, op.type);
            if (!_r.ok()) return fail("read past the end");
            double d = v.as_double();
            _last = d;
            if (op.slot >= 0) _scope.at(base, op.slot).value = d;
            if (rec && op.out) put(*rec, unique, op.name, stored(op, v, d));
            return true;
        }
        uint64_t n = 0;
        if (!count_of(op.count, base, n)) return false;
        // Must come before the multiplication and the reserves below: once n items are known to
        // fit the remaining data, the byte total cannot overflow and memory stays in proportion to
        // the input.
        if (!_r.fits(n, op.width)) return fail("count beyond the data");
        std::size_t bytes = static_cast<std::size_t>(n) * op.width;
        if (op.text) {
            auto span = _r.bytes(bytes);
            if (rec && op.out) put(*rec, unique, op.name, JsonValue(latin1_text(span)));
            // Text has no numeric value, so its slot reads as 0 instead of keeping an older
            // number.
            if (op.slot >= 0) _scope.at(base, op.slot).value = 0;
            return true;
        }
        bool keep = op.slot >= 0;
        if (!op.out && !keep) {
            _r.skip(bytes);
            return true;
        }
        JsonValue arr = JsonValue::array();
        bool emit = rec && op.out;
        if (emit) arr.get_ref<JsonValue::array_t&>().reserve(static_cast<std::size_t>(n));
        std::vector<double>* list = nullptr;
        if (keep) {
            // The list pointer into the slot stays usable through the loop because no scope is
            // pushed while it runs. Clearing first drops what an earlier read left in the slot.
            auto& s = _scope.at(base, op.slot);
            s.value = 0;
            list = &s.list;
            list->clear();
            list->reserve(static_cast<std::size_t>(n));
        }
        for (uint64_t k = 0; k < n; ++k) {
            Raw v = read_raw(_r, op.type);
            if (list) list->push_back(v.as_double());
            if (emit) {
                if (op.store == Store::BoolList) arr.push_back(v.as_double() != 0);
                else arr.push_back(to_json(v));
            }
        }
        if (emit) put(*rec, unique, op.name, std::move(arr));
        return true;
    }

    static JsonValue stored(const Op& op, const Raw& v, double d) {
        switch (op.store) {
            case Store::Bool: return JsonValue(d != 0);
            case Store::Lookup: {
                if (!v.is_float) {
                    // The binary search relies on op.lookup being sorted by its integer key.
                    // Floats skip it and are stored as read.
                    auto it = std::lower_bound(op.lookup.begin(), op.lookup.end(), v.i,
                                               [](const auto& e, int64_t key) { return e.first < key; });
                    if (it != op.lookup.end() && it->first == v.i) return JsonValue(it->second);
                }
                return to_json(v);  // no text for it: the value as read
            }
            default: return to_json(v);
        }
    }

    // Needs op.choices sorted by tag. A null result makes read_list fail, since without a class
    // there is no telling how many bytes the element takes.
    const DatSchema::Choice* choose(const Op& op, int64_t tag) const {
        auto it = std::lower_bound(op.choices.begin(), op.choices.end(), tag,
                                   [](const DatSchema::Choice& c, int64_t t) { return c.tag < t; });
        if (it == op.choices.end() || it->tag != tag) return nullptr;
        return &*it;
    }

    // Opens a scope frame for the child, fills in what the parent passes down, and then reads the
    // class. The passing has to come first because the child's ops may refer to those values. With
    // a null out the bytes are still consumed, so that what follows is read from the right place.
    bool read_element(const Op& op, const DatSchema::Choice& ch, std::size_t base, int64_t tag, JsonValue* out,
                      int depth) {
        if (ch.cls < 0) return fail("unknown class");
        std::size_t child = _scope.push(_schema.cls(ch.cls));
        _scope.pass(ch, base, child);
        if (ch.tag_slot >= 0) _scope.at(child, ch.tag_slot).value = static_cast<double>(tag);
        if (out) {
            *out = JsonValue::object();
            out->get_ref<JsonValue::object_t&>().reserve(_schema.cls(ch.cls).out_fields);
            // The tag goes in before the fields, which makes it the first key of the record.
            if (op.kind == Kind::Multi && op.tag_out) {
                put(*out, _schema.cls(ch.cls).unique_keys, op.tag_name, JsonValue(tag));
            }
        }
        bool ok = read_class(ch.cls, child, out, depth + 1);
        _scope.pop(child);
        return ok;
    }

    bool read_list(const Op& op, std::size_t base, JsonValue* rec, bool unique, int depth) {
        uint64_t n = 0;
        if (!count_of(op.count, base, n)) return false;
        // A copy: element scopes pushed below may move the slots.
        std::vector<double> table;
        const std::vector<double>* off = nullptr;
        if (op.off_slot >= 0) {
            table = _scope.at(base, op.off_slot).list;
            off = &table;
        }
        // Elements past the offsets table (or with none) are present; each
        // present one takes at least elem_min bytes, so the count is checked
        // against the data before anything is reserved.
        uint64_t listed = off ? std::min<uint64_t>(n, off->size()) : 0;
        // With n = 5 and offsets {0, 12, 0}, listed is 3 and two elements lie past the table; the
        // one positive offset brings present to 3.
        uint64_t present = n - listed;
        for (uint64_t i = 0; i < listed; ++i) present += (*off)[i] > 0 ? 1 : 0;
        if (!_r.fits(present, op.elem_min)) return fail("count beyond the data");
        // Elements that may take no bytes at all are bounded by the budget.
        if (present > _budget) return fail("too many elements");
        bool emit = rec && op.out;
        JsonValue arr = JsonValue::array();
        if (emit) arr.get_ref<JsonValue::array_t&>().reserve(static_cast<std::size_t>(present));
        const DatSchema::Choice* single = op.kind == Kind::List ? &op.choices[0] : nullptr;
        for (uint64_t i = 0; i < n; ++i) {
            // An absent element takes no bytes and leaves no placeholder, so positions in the
            // output array can be lower than the element's index in the file.
            if (i < listed && !((*off)[i] > 0)) continue;
            if (_budget-- == 0) return fail("too many elements");
            int64_t tag = 0;
            const DatSchema::Choice* ch = single;
            if (!ch) {
                tag = read_raw(_r, op.tag_type).i;
                if (!_r.ok()) return fail("read past the end");
                ch = choose(op, tag);
                if (!ch) return fail("unmapped tag");
            }
            JsonValue* elem = nullptr;
            // Space for the present elements was reserved above, and nested reads write only
            // inside this element, so the pointer holds until read_element returns.
            if (emit) elem = &arr.get_ref<JsonValue::array_t&>().emplace_back();
            if (!read_element(op, *ch, base, tag, elem, depth)) return false;
        }
        if (emit) put(*rec, unique, op.name, std::move(arr));
        return true;
    }

    bool read_class(int cls, std::size_t base, JsonValue* rec, int depth) {
        if (depth > DatReader::MAX_DEPTH) return fail("nesting too deep");
        const auto& c = _schema.cls(cls);
        const auto& ops = c.ops;
        const bool unique = c.unique_keys;
        for (std::size_t i = 0; i < ops.size(); ++i) {
            const Op& op = ops[i];
            if (_budget-- == 0) return fail("too many operations");
            switch (op.kind) {
                case Kind::Skip:
                    if (!_r.skip(op.skip)) return fail("read past the end");
                    break;
                case Kind::Prim:
                    if (!read_prim(op, base, rec, unique)) return false;
                    // The loop's own ++i follows, so a zero value resumes at op.end: with end =
                    // 12, i becomes 11 and the next op is 12.
                    if (op.abort0 && _last == 0) i = op.end - 1;
                    break;
                case Kind::Group: {
                    // Rejects a group that cannot fit its minimum size before a scope is opened
                    // for it.
                    if (!_r.fits(1, op.elem_min)) return fail("read past the end");
                    bool emit = rec && op.out;
                    JsonValue sub;
                    if (!read_element(op, op.choices[0], base, 0, emit ? &sub : nullptr, depth)) return false;
                    if (emit) {
                        // The layout can ask for a single group to be stored as an array of one,
                        // giving it the same shape as a list.
                        if (op.store == Store::OneList) {
                            JsonValue wrap = JsonValue::array();
                            wrap.push_back(std::move(sub));
                            put(*rec, unique, op.name, std::move(wrap));
                        } else {
                            put(*rec, unique, op.name, std::move(sub));
                        }
                    }
                    break;
                }
                case Kind::List:
                case Kind::Multi:
                    if (!read_list(op, base, rec, unique, depth)) return false;
                    break;
                case Kind::Fail: return fail("unknown class");
            }
        }
        return true;
    }

    const DatSchema& _schema;
    ByteReader _r;
    DatScope _scope;
    uint64_t _budget;
    const char* _why = nullptr;
    double _last = 0;  // the last single value read, for abort0
};

}  // namespace

DatReader::DatReader() : DatReader(DatSchema::load_default()) {}

DatReader::DatReader(const std::filesystem::path& schema_path) : DatReader(DatSchema::load(schema_path)) {}

// Turns a null pointer into a failed Result, so the private constructor handles it like any other
// layout that did not load.
DatReader::DatReader(std::shared_ptr<const DatSchema> schema)
    : DatReader(schema ? Result<std::shared_ptr<const DatSchema>>(std::move(schema)) : fail("dat layout: none given")) {
}

// Leaves either _schema set or _status holding the error; read tests the pointer and logs the
// status.
DatReader::DatReader(Result<std::shared_ptr<const DatSchema>> schema) {
    if (schema) _schema = std::move(*schema);
    else _status = schema.failure();
}

DatReader DatReader::from_text(std::string_view schema_text) { return DatReader(DatSchema::from_text(schema_text)); }

// Parse state lives in the local Run and the layout is only read, so concurrent calls share
// nothing that changes.
JsonValue DatReader::read(std::span<const uint8_t> data) const {
    if (!_schema) {
        log_error(_status.error().empty() ? "dat layout not loaded" : _status.error());
        return JsonValue::object();
    }
    JsonValue out = JsonValue::object();
    out.get_ref<JsonValue::object_t&>().reserve(_schema->cls(_schema->root()).out_fields);
    Run run(*_schema, data);
    if (!run.read_root(out)) {
        log_error(Format::of("dat parse failed at %d of %d bytes: %s", static_cast<int64_t>(run.pos()),
                             static_cast<int64_t>(data.size()), run.why() ? run.why() : "bad data"));
        return JsonValue::object();
    }
    // Bytes left over mean that layout and data disagree somewhere, even though each step
    // succeeded, so the finished record is discarded too.
    if (run.pos() != data.size()) {
        log_error(Format::of("dat parse stopped at %d of %d bytes", static_cast<int64_t>(run.pos()),
                             static_cast<int64_t>(data.size())));
        return JsonValue::object();
    }
    return out;
}

}  // namespace quill
