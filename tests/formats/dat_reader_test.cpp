/*
 * Checks a binary record reader driven by JSON layouts, together with the writer that turns its
 * output back into bytes. The first tests pair a small layout with bytes built by hand, read them
 * through read_with() and compare the resulting JSON; expect_writes_back() then asks the writer
 * for the same bytes. The later ones load the packaged layout once, write the tree made by
 * small_tree() and read it back, where contains() allows for filled-in fields and dropped
 * elements. A failed read gives an empty record, and ErrorLog collects the error lines.
 */
#include "formats/dat_reader.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "engine/log_sink.h"
#include "formats/dat_writer.h"

namespace quill {
namespace {

// Little-endian bytes for hand-made files.
class Bytes {
public:
    // The appenders return the object, so a whole file can be written as one chain. The wider ones
    // split their value and end up here, low part first: u16(0x8001) appends 01 and then 80.
    Bytes& u8(uint8_t v) {
        _b.push_back(v);
        return *this;
    }
    Bytes& u16(uint16_t v) { return u8(v & 0xFF).u8(v >> 8); }
    Bytes& u32(uint32_t v) { return u16(v & 0xFFFF).u16(v >> 16); }
    // Appends the bit pattern, not a converted number: 1.5f is 0x3FC00000 and goes in as 00 00 C0
    // 3F.
    Bytes& f32(float v) { return u32(std::bit_cast<uint32_t>(v)); }
    // The length comes from the view. A plain literal ends at its first zero byte, so a text with
    // a zero inside has to be passed as a std::string built with its length.
    Bytes& raw(std::string_view s) {
        _b.insert(_b.end(), s.begin(), s.end());
        return *this;
    }
    // Returns a copy, so the result outlives the temporary Bytes at the head of a chain.
    std::vector<uint8_t> get() const { return _b; }

private:
    std::vector<uint8_t> _b;
};

// Collects error lines written while it lives.
class ErrorLog {
public:
    ErrorLog() {
        // The echo state is saved before it is switched off, which lets these objects nest: an
        // inner one saves and restores false, and the outermost one brings back the first setting.
        _echo = LogSink::instance().echo();
        LogSink::instance().set_echo(false);
        // The listener holds this, so it must be removed before the object goes away; the
        // destructor does that first. The mutex member also keeps the object from being copied or
        // moved, which would leave the pointer stale.
        _id = LogSink::instance().add_listener([this](LogLevel level, std::string_view text) {
            if (level != LogLevel::Error) return;
            // The same mutex is taken in has(), so a line logged from another thread cannot change
            // the list during a search.
            std::lock_guard lock(_mutex);
            _lines.emplace_back(text);
        });
    }
    ~ErrorLog() {
        LogSink::instance().remove_listener(_id);
        LogSink::instance().set_echo(_echo);
    }
    // Looks for the text inside each collected line. Lines are kept until the object dies, so a
    // match may stem from an earlier read under the same log.
    bool has(std::string_view text) {
        std::lock_guard lock(_mutex);
        for (const auto& l : _lines) {
            if (l.find(text) != std::string::npos) return true;
        }
        return false;
    }

private:
    int _id = 0;
    bool _echo = true;
    std::mutex _mutex;
    std::vector<std::string> _lines;
};

JsonValue read_with(std::string_view schema, const std::vector<uint8_t>& data) {
    // Keeps expected errors off the console. An ErrorLog held by the calling test has its own
    // listener and still gets the lines of this read.
    ErrorLog quiet;
    DatReader reader = DatReader::from_text(schema);
    // EXPECT is used because ASSERT needs a function that returns void; a layout with an error is
    // reported here and the read is still made.
    EXPECT_TRUE(reader.status()) << reader.status().error();
    return reader.read(data);
}

// Null and {} both stand for a failed read. A layout under test therefore needs at least one
// output field, or a good read would look the same.
bool empty_record(const JsonValue& v) { return v.is_null() || (v.is_object() && v.empty()); }

// DatWriter gives back the bytes DatReader read (files without absent elements).
void expect_writes_back(std::string_view schema, const std::vector<uint8_t>& data) {
    // The tree lacks the fields with access 1, such as counts, so the writer has to work them out
    // from the lists it is given before the bytes can match.
    JsonValue tree = read_with(schema, data);
    auto bytes = DatWriter::from_text(schema).write(tree);
    // Leaves the function on an error, so the result is not dereferenced without a value.
    ASSERT_TRUE(bytes) << bytes.error();
    EXPECT_EQ(*bytes, data);
}

TEST(DatReader, PrimitiveTypesSignsAndAccess) {
    // In a layout entry "k" is the kind, "n" the name, "t" the type, "c" the count and "a" the
    // access. Access 2 puts a field into the output, 1 keeps it for later counts, and 0 merely
    // reads past it. For "skip", "n" is the number of bytes passed over, here the three of "xyz".
    const char* schema = R"({"root": "r", "classes": {"r": [
        {"k": "p", "n": "c", "t": "char", "a": 2},
        {"k": "p", "n": "i8", "t": "int8_t", "a": 2},
        {"k": "p", "n": "u8", "t": "uint8_t", "a": 2},
        {"k": "p", "n": "i16", "t": "int16_t", "a": 2},
        {"k": "p", "n": "u16", "t": "uint16_t", "a": 2},
        {"k": "p", "n": "i32", "t": "int32_t", "a": 2},
        {"k": "p", "n": "u32", "t": "uint32_t", "a": 2},
        {"k": "p", "n": "f", "t": "float", "a": 2},
        {"k": "skip", "n": 3},
        {"k": "p", "n": "hidden", "t": "int32_t", "a": 0},
        {"k": "p", "n": "scoped", "t": "uint8_t", "a": 1},
        {"k": "p", "n": "list", "t": "int16_t", "c": "scoped", "a": 2}
    ]}})";
    auto data = Bytes()
                    .u8(200)
                    .u8(0xFE)
                    .u8(0xFE)
                    .u16(0x8001)
                    .u16(0x8001)
                    .u32(0xFFFFFFFF)
                    .u32(0xFFFFFFFF)
                    .f32(1.5f)
                    .raw("xyz")
                    .u32(7)
                    .u8(2)
                    .u16(0xFFFF)
                    .u16(3)
                    .get();
    JsonValue out = read_with(schema, data);
    ASSERT_FALSE(empty_record(out));
    // A char is read as unsigned, so 200 stays 200, while the byte 0xFE gives -2 as int8_t and 254
    // as uint8_t.
    EXPECT_EQ(out["c"], 200);
    EXPECT_EQ(out["i8"], -2);
    EXPECT_EQ(out["u8"], 254);
    // 0x8001 is 32769, and as a signed 16-bit value 32769 - 65536 = -32767.
    EXPECT_EQ(out["i16"], -32767);
    EXPECT_EQ(out["u16"], 0x8001);
    EXPECT_EQ(out["i32"], -1);
    EXPECT_EQ(out["u32"], 4294967295u);
    EXPECT_EQ(out["f"], 1.5);
    // Leaving the field out of the output must not leave out its four bytes: otherwise "scoped"
    // would read 7 and not 2, and the list after it would get a wrong count.
    EXPECT_FALSE(out.contains("hidden"));
    EXPECT_FALSE(out.contains("scoped"));
    // "scoped" is missing from the output but holds 2 as the count of this list, so 0xFFFF and 3
    // are read as two signed values.
    EXPECT_EQ(out["list"], JsonValue::parse("[-1, 3]"));
    // Output keeps the layout's order.
    EXPECT_EQ(out.begin().key(), "c");
}

TEST(DatReader, CountsFromNumbersFieldsAndConditions) {
    // A count may be a number, the name of an earlier field, or an "if" with two names, where the
    // second gives the count as long as the first is not zero. A name that no field has counts as
    // zero.
    const char* schema = R"({"root": "r", "classes": {"r": [
        {"k": "p", "n": "flag", "t": "uint8_t", "a": 1},
        {"k": "p", "n": "n", "t": "uint8_t", "a": 1},
        {"k": "p", "n": "fixed", "t": "uint8_t", "c": 2, "a": 2},
        {"k": "p", "n": "by_field", "t": "uint8_t", "c": "n", "a": 2},
        {"k": "p", "n": "by_missing", "t": "uint8_t", "c": "nothing", "a": 2},
        {"k": "p", "n": "by_if", "t": "uint8_t", "c": {"if": ["flag", "n"]}, "a": 2},
        {"k": "p", "n": "tail", "t": "uint8_t", "a": 2}
    ]}})";
    // Flag 0: the conditional field reads nothing and "tail" follows directly.
    JsonValue off = read_with(schema, Bytes().u8(0).u8(2).u8(1).u8(2).u8(3).u8(4).u8(9).get());
    // With flag 0 and n 2, "fixed" takes 1 and 2, "by_field" takes 3 and 4, the next two take
    // nothing, and 9 is left for "tail".
    ASSERT_FALSE(empty_record(off));
    EXPECT_EQ(off["fixed"], JsonValue::parse("[1, 2]"));
    EXPECT_EQ(off["by_field"], JsonValue::parse("[3, 4]"));
    EXPECT_EQ(off["by_missing"], JsonValue::array());
    EXPECT_EQ(off["by_if"], JsonValue::array());
    EXPECT_EQ(off["tail"], 9);
    // Flag 5 only switches the condition on; the count is n = 1, so "by_if" reads the single value
    // 8.
    JsonValue on = read_with(schema, Bytes().u8(5).u8(1).u8(1).u8(2).u8(3).u8(8).u8(9).get());
    ASSERT_FALSE(empty_record(on));
    EXPECT_EQ(on["by_if"], JsonValue::parse("[8]"));
    EXPECT_EQ(on["tail"], 9);
    // The flag is 1 here and not 5, because it is absent from the tree: a list in "by_if" tells
    // the writer that the flag was set, not which value it had.
    expect_writes_back(schema, Bytes().u8(1).u8(1).u8(1).u8(2).u8(3).u8(8).u8(9).get());
}

TEST(DatReader, TextsStopAtZeroConsumeTheirCountAndKeepLatin1) {
    // With "str" a run of chars becomes one text. The count says how many bytes belong to the
    // field, whether or not the text ends earlier.
    const char* schema = R"({"root": "r", "classes": {"r": [
        {"k": "p", "n": "a", "t": "char", "c": 8, "str": 1, "a": 2},
        {"k": "p", "n": "len", "t": "uint16_t", "a": 1},
        {"k": "p", "n": "b", "t": "char", "c": "len", "str": 1, "a": 2},
        {"k": "p", "n": "after", "t": "uint8_t", "a": 2}
    ]}})";
    // The explicit length 8 keeps the bytes after the zero. They must be read past although they
    // are not part of the text, or "len" would start at the wrong byte.
    auto data = Bytes().raw(std::string("AB\0CDEFG", 8)).u16(6).raw("Caf\xE9\xF1\xFF").u8(42).get();
    JsonValue out = read_with(schema, data);
    ASSERT_FALSE(empty_record(out));
    EXPECT_EQ(out["a"], "AB");
    // Each Latin-1 byte from 0x80 up becomes two bytes in UTF-8, so the six bytes read give nine
    // here.
    EXPECT_EQ(out["b"], "Caf\xC3\xA9\xC3\xB1\xC3\xBF");  // é ñ ÿ as UTF-8
    EXPECT_EQ(out["after"], 42);
    EXPECT_NO_THROW((void)out.dump());  // valid UTF-8 throughout
}

TEST(DatReader, StoreModes) {
    // "st" chooses how a value is stored: "b" as true or false, "s" as the text that "lk" has for
    // it, "ab" as a list of truth values, and "ac" as a list around a single group.
    const char* schema = R"({"root": "r", "classes": {"r": [
        {"k": "p", "n": "b", "t": "int16_t", "st": "b", "a": 2},
        {"k": "p", "n": "z", "t": "uint8_t", "st": "b", "a": 2},
        {"k": "p", "n": "s", "t": "uint8_t", "st": "s", "lk": {"1": "one", "2": "two"}, "a": 2},
        {"k": "p", "n": "s_unknown", "t": "uint8_t", "st": "s", "lk": {"1": "one"}, "a": 2},
        {"k": "p", "n": "ab", "t": "uint8_t", "c": 3, "st": "ab", "a": 2},
        {"k": "grp", "n": "g", "c": "inner", "a": 2},
        {"k": "grp", "n": "ac", "c": "inner", "st": "ac", "a": 2}
    ], "inner": [{"k": "p", "n": "v", "t": "uint8_t", "a": 2}]}})";
    // The low byte of 0x100 is zero, so "b" comes out true only if both bytes of the number are
    // tested.
    JsonValue out = read_with(schema, Bytes().u16(0x100).u8(0).u8(2).u8(7).u8(0).u8(5).u8(1).u8(11).u8(12).get());
    ASSERT_FALSE(empty_record(out));
    EXPECT_EQ(out["b"], true);
    EXPECT_EQ(out["z"], false);
    EXPECT_EQ(out["s"], "two");
    EXPECT_EQ(out["s_unknown"], 7);  // no text for it: the value as read
    EXPECT_EQ(out["ab"], JsonValue::parse("[false, true, true]"));
    EXPECT_EQ(out["g"], JsonValue::parse(R"({"v": 11})"));
    EXPECT_EQ(out["ac"], JsonValue::parse(R"([{"v": 12}])"));
    // "b" and "ab" keep only truth: they write back as 1.
    expect_writes_back(schema, Bytes().u16(1).u8(0).u8(2).u8(7).u8(0).u8(1).u8(1).u8(11).u8(12).get());
}

TEST(DatReader, IncludeScopesAndAbort0) {
    // "head" is included with access 1: its fields reach the scope (the
    // count works) but not the output. abort0 inside "opt" skips the rest of
    // "opt" only; "last" of the enclosing class is still read.
    const char* schema = R"({"root": "r", "classes": {"r": [
        {"k": "inc", "c": "head", "a": 1},
        {"k": "p", "n": "vals", "t": "uint8_t", "c": "n", "a": 2},
        {"k": "inc", "c": "opt", "a": 2},
        {"k": "p", "n": "last", "t": "uint8_t", "a": 2}
    ], "head": [{"k": "p", "n": "n", "t": "uint8_t", "a": 2}],
       "opt": [{"k": "p", "n": "has", "t": "uint8_t", "a": 2, "abort0": 1},
               {"k": "p", "n": "extra", "t": "uint16_t", "a": 2}]}})";
    // Byte by byte: n is 2, "vals" are 1 and 2, "has" is 0 and ends "opt", and 77 goes to "last".
    JsonValue absent = read_with(schema, Bytes().u8(2).u8(1).u8(2).u8(0).u8(77).get());
    ASSERT_FALSE(empty_record(absent));
    EXPECT_FALSE(absent.contains("n"));
    EXPECT_EQ(absent["vals"], JsonValue::parse("[1, 2]"));
    EXPECT_EQ(absent["has"], 0);
    EXPECT_FALSE(absent.contains("extra"));
    EXPECT_EQ(absent["last"], 77);
    // Here n is 0, so "vals" is empty; "has" is 1 and lets the two bytes of "extra" be read before
    // "last".
    JsonValue present = read_with(schema, Bytes().u8(0).u8(1).u16(500).u8(78).get());
    ASSERT_FALSE(empty_record(present));
    EXPECT_EQ(present["extra"], 500);
    EXPECT_EQ(present["last"], 78);
    // "n" is not in the tree, so the writer must get the 2 from the length of "vals". The zero in
    // "has" must also keep it from writing "extra".
    expect_writes_back(schema, Bytes().u8(2).u8(1).u8(2).u8(0).u8(77).get());
    expect_writes_back(schema, Bytes().u8(0).u8(1).u16(500).u8(78).get());
}

TEST(DatReader, ListsWithOffsetsPassAndOwnScopes) {
    // Element scopes are their own: "n" of the root is not visible inside an
    // element unless passed. Offsets entries 0 and negative give no element
    // and read no bytes; the next element follows directly.
    const char* schema = R"({"root": "r", "classes": {"r": [
        {"k": "p", "n": "n", "t": "uint8_t", "a": 1},
        {"k": "p", "n": "offs", "t": "int32_t", "c": "n", "a": 1},
        {"k": "sub", "n": "items", "c": "item", "len": "n", "off": "offs", "pass": ["n"], "a": 2},
        {"k": "sub", "n": "plain", "c": "plain_item", "len": 2, "a": 2},
        {"k": "sub", "n": "dropped", "c": "plain_item", "len": 1, "a": 1}
    ], "item": [{"k": "p", "n": "v", "t": "uint8_t", "c": "n", "a": 2}],
       "plain_item": [{"k": "p", "n": "v", "t": "uint8_t", "c": "n", "a": 2}]}})";
    // Three elements are announced with the offsets 9, 0 and -1. The first offset is no position
    // in these 16 bytes: it only has to be above zero for the element to be read, from where the
    // reader stands.
    auto data = Bytes()
                    .u8(3)
                    .u32(9)
                    .u32(0)
                    .u32(0xFFFFFFFF)  // only element 0 present
                    .u8(1)
                    .u8(2)
                    .u8(3)  // its 3 values
                    .get();
    JsonValue out = read_with(schema, data);
    ASSERT_FALSE(empty_record(out));
    // Element 0 has three values because "pass" hands it the root's n = 3.
    EXPECT_EQ(out["items"], JsonValue::parse(R"([{"v": [1, 2, 3]}])"));
    // This list passes nothing, so "n" is unknown inside its elements and counts as zero. Both
    // elements exist but read no bytes, and the same holds for "dropped", so the data ends exactly
    // here.
    EXPECT_EQ(out["plain"], JsonValue::parse(R"([{"v": []}, {"v": []}])"));
    EXPECT_FALSE(out.contains("dropped"));
}

TEST(DatReader, OffsetsTablesSurviveWideElementScopes) {
    // Elements whose scopes hold hundreds of passed fields: pushing them must
    // not invalidate the offsets table being walked (checked under ASan).
    std::string pass, uses;
    // Builds 300 passed names and 300 fields that use them as counts. No class defines x0 to x299,
    // so these fields come out as empty lists and read no bytes.
    for (int k = 0; k < 300; ++k) {
        pass += (k ? ", " : "") + std::string("\"x") + std::to_string(k) + "\"";
        uses += R"({"k": "p", "n": "v)" + std::to_string(k) + R"(", "t": "uint8_t", "c": "x)" + std::to_string(k) +
                R"(", "a": 2}, )";
    }
    // "inner" names x0 as its offsets table. There is no such field, and its one element is read
    // all the same.
    std::string schema = R"({"root": "r", "classes": {"r": [
        {"k": "p", "n": "n", "t": "uint8_t", "a": 1},
        {"k": "p", "n": "offs", "t": "int32_t", "c": "n", "a": 1},
        {"k": "sub", "n": "items", "c": "item", "len": "n", "off": "offs", "pass": [)" +
                         pass + R"(], "a": 2}
    ], "item": [)" + uses +
                         R"({"k": "sub", "n": "inner", "c": "inner", "len": 1, "off": "x0", "a": 2}],
       "inner": [{"k": "p", "n": "w", "t": "uint8_t", "a": 2}]}})";
    // The offsets 1, 0 and 1 make elements 0 and 2 present. Each reads one byte through "inner",
    // so 7 goes to the first and 8 to the second of the two kept items.
    auto data = Bytes().u8(3).u32(1).u32(0).u32(1).u8(7).u8(8).get();
    JsonValue out = read_with(schema, data);
    ASSERT_FALSE(empty_record(out));
    ASSERT_EQ(out["items"].size(), 2u);
    EXPECT_EQ(out["items"][1]["inner"], JsonValue::parse(R"([{"w": 8}])"));
    // Only success is asked for. The absent middle element left no trace in the tree, so the
    // writer cannot give back the same bytes.
    auto bytes = DatWriter::from_text(schema).write(out);
    ASSERT_TRUE(bytes);
}

TEST(DatReader, MultiChoosesClassesByTag) {
    // Each element of a "multi" starts with a tag, read as "sub" describes, and "cls" maps the
    // tag's decimal text to the class that reads the rest.
    const char* schema = R"({"root": "r", "classes": {"r": [
        {"k": "p", "n": "n", "t": "uint16_t", "a": 1},
        {"k": "multi", "n": "units", "len": "n", "a": 2, "sub": {"t": "int8_t", "n": "kind", "a": 2},
         "cls": {"10": "small", "-5": "big"}}
    ], "small": [{"k": "p", "n": "hp", "t": "uint8_t", "a": 2}],
       "big": [{"k": "inc", "c": "small", "a": 2}, {"k": "p", "n": "armor", "t": "uint8_t", "a": 2}]}})";
    // The tag 10 picks "small" with hp 5. The byte 0xFB is -5 as int8_t and picks "big", which
    // reads hp 6 through the included "small" and then armor 7.
    JsonValue out = read_with(schema, Bytes().u16(2).u8(10).u8(5).u8(0xFB).u8(6).u8(7).get());
    ASSERT_FALSE(empty_record(out));
    EXPECT_EQ(out["units"], JsonValue::parse(R"([{"kind": 10, "hp": 5}, {"kind": -5, "hp": 6, "armor": 7}])"));
    expect_writes_back(schema, Bytes().u16(2).u8(10).u8(5).u8(0xFB).u8(6).u8(7).get());
    // A tag with no class fails the whole read.
    EXPECT_TRUE(empty_record(read_with(schema, Bytes().u16(1).u8(11).u8(5).get())));
}

TEST(DatReader, FailuresGiveAnEmptyRecord) {
    const char* schema = R"({"root": "r", "classes": {"r": [
        {"k": "p", "n": "n", "t": "uint32_t", "a": 1},
        {"k": "sub", "n": "items", "c": "item", "len": "n", "a": 2}
    ], "item": [{"k": "p", "n": "v", "t": "uint32_t", "a": 2}]}})";
    // Lives through the whole test and hears the errors of each read below, next to the
    // short-lived log inside read_with().
    ErrorLog log;
    // Data left over after the root class.
    auto extra = Bytes().u32(1).u32(5).u8(0).get();
    // The count takes four bytes and its one item four more, so the root class ends at 8 and the
    // ninth byte makes the whole read fail.
    EXPECT_TRUE(empty_record(read_with(schema, extra)));
    EXPECT_TRUE(log.has("dat parse stopped at 8 of 9 bytes"));
    // Cut short, and a count far beyond the data: clean failures.
    EXPECT_TRUE(empty_record(read_with(schema, Bytes().u32(2).u32(5).get())));
    // The 4294967295 items claimed here would need more than 17 GB, while the data holds one.
    EXPECT_TRUE(empty_record(read_with(schema, Bytes().u32(0xFFFFFFFF).u32(5).get())));
    // With no data at all even the count cannot be read.
    EXPECT_TRUE(empty_record(read_with(schema, {})));
    // An unknown class is only an error when reached.
    const char* unknown = R"({"root": "r", "classes": {"r": [
        {"k": "p", "n": "n", "t": "uint8_t", "a": 1},
        {"k": "sub", "n": "items", "c": "missing", "len": "n", "a": 2}]}})";
    // With a count of 0 the missing class is not needed and the record holds an empty list.
    // read_with() also expects a good status, so a layout may name a class it does not define in
    // such an entry.
    EXPECT_FALSE(empty_record(read_with(unknown, Bytes().u8(0).get())));
    EXPECT_TRUE(empty_record(read_with(unknown, Bytes().u8(1).u8(0).get())));
    // Nesting is capped: a self-nesting class over deep data fails cleanly.
    const char* nest = R"({"root": "node", "classes": {"node": [
        {"k": "p", "n": "more", "t": "uint8_t", "a": 1, "abort0": 1},
        {"k": "grp", "n": "child", "c": "node", "a": 2}]}})";
    // Each 1 opens a further "child", and the 0 stops the innermost one through "abort0". Ten
    // levels must still be read.
    std::vector<uint8_t> shallow(10, 1);
    shallow.push_back(0);
    EXPECT_FALSE(empty_record(read_with(nest, shallow)));
    // The same shape with 5000 levels must hit the cap and come back as an empty record, so the
    // cap lies somewhere between the two depths.
    std::vector<uint8_t> deep(5000, 1);
    deep.push_back(0);
    EXPECT_TRUE(empty_record(read_with(nest, deep)));
}

TEST(DatReader, BadLayoutsAreReported) {
    // In turn: no text, a list in place of an object, a root that names no class, an unknown type,
    // an unknown kind, and a class that includes itself. The last would never end, whereas the
    // self-nesting "grp" in the test above is ended by its data.
    for (const char* bad : {"", "[]", R"({"root": "x", "classes": {}})",
                            R"({"root": "r", "classes": {"r": [{"k": "p", "n": "a", "t": "double", "a": 2}]}})",
                            R"({"root": "r", "classes": {"r": [{"k": "what"}]}})",
                            R"({"root": "r", "classes": {"r": [{"k": "inc", "c": "r", "a": 2}]}})"}) {
        DatReader reader = DatReader::from_text(bad);
        EXPECT_FALSE(reader.status()) << bad;
        EXPECT_FALSE(reader.status().error().empty());
        // A reader with a bad layout may still be asked to read and has to answer with an empty
        // record.
        EXPECT_TRUE(empty_record(reader.read(std::vector<uint8_t>{1, 2, 3})));
    }
}

// ---- the packaged layout -------------------------------------------------

JsonValue unit(int id, int type) {
    // These fields are given to units of each type; the steps below add more as the type number
    // grows. The name holds an é in UTF-8, which must survive the way through the file as Latin-1.
    JsonValue u = {{"unit_type", type},
                   {"id0", id},
                   {"language_dll_name", 5000 + id},
                   {"unit_class", 6},
                   {"hit_points", 40 + id},
                   {"line_of_sight", 4.5},
                   {"radius_x", 0.25},
                   {"radius_y", 0.25},
                   {"dead_unit_id", -1},
                   {"enabled", 1},
                   {"name", "Unit\xC3\xA9 " + std::to_string(id)},
                   {"resource_storage", JsonValue::parse(R"([{"type": 4, "amount": 5.0, "flag": 2},
                                                               {"type": -1}, {"type": -1}])")}};
    // The limits build on each other, so type 80 also gets what 20 to 70 add. Type 25 gets the
    // speed and nothing else.
    if (type >= 20) u["speed"] = 1.25;
    if (type >= 30) u["move_graphics"] = 300 + id;
    if (type >= 40) {
        u["search_radius"] = 3.0;
        u["work_rate"] = 0.5;
        u["drop_sites"] = JsonValue::parse("[109, -1]");
    }
    if (type >= 50) {
        u["attacks"] = JsonValue::parse(R"([{"type_id": 4, "amount": 6}, {"type_id": 3, "amount": 1}])");
        u["armors"] = JsonValue::parse(R"([{"type_id": 3, "amount": 0}])");
        u["weapon_range_max"] = 4.0;
        u["projectile_id0"] = -1;
    }
    // An equality and not a limit: types 70 and 80 do not get this field.
    if (type == 60) u["projectile_arc"] = 0.25;
    if (type >= 70) {
        u["resource_cost"] = JsonValue::parse(R"([{"type_id": 0, "amount": 50, "enabled": 1}])");
        u["creation_time"] = 25;
        u["train_location_id"] = 109;
        u["damage_graphics"] = JsonValue::parse(R"([{"graphic_id": 7, "damage_percent": 50}])");
    }
    if (type == 80) {
        u["construction_graphic_id"] = 200 + id;
        u["research_id"] = -1;
        u["building_annex"] = JsonValue::parse(R"([{"unit_id": 1, "misplaced0": 0.5, "misplaced1": -0.5}])");
        u["salvage_attributes"] = JsonValue::parse("[1, 2, 3, 4, 5, 6]");
    }
    return u;
}

// Makes a new tree on each call, so a test can change its own without touching another. Many
// fields are left out on purpose for the writer to fill, and nulls in the lists mark absent
// elements.
JsonValue small_tree() {
    JsonValue t = JsonValue::object();
    t["versionstr"] = "VER 5.7";
    JsonValue restriction = {{"passable_buildable_dmg_multiplier", JsonValue::array()},
                             {"terrain_pass_graphics", JsonValue::array()}};
    // The 42 entries match the 42 terrains below, and the round trip expects 42 as the terrain
    // count read back.
    for (int k = 0; k < 42; ++k) {
        restriction["passable_buildable_dmg_multiplier"].push_back(k % 3 == 0 ? 0.0 : 1.0);
        restriction["terrain_pass_graphics"].push_back({{"walk_tile_sprite_id", -1}});
    }
    t["terrain_restrictions"] = JsonValue::array({restriction, nullptr, restriction});
    t["player_colors"] = JsonValue::parse(R"([{"id": 0, "player_color_base": 8}, {"id": 1}])");
    t["sounds"] = JsonValue::parse(R"([{"sound_id": 0, "cache_time": 300000,
        "sound_items": [{"filename": "drum.wav", "resource_id": 5000, "probability": 100}]},
        {"sound_id": 1, "sound_items": []}])");
    // Two angle sounds go with an angle count of 2; the rejection test breaks this very match. The
    // third graphic has eight angles but no sounds and must come back with an empty list.
    JsonValue g0 = {{"name", "ARCHR"},
                    {"filename", "archr"},
                    {"slp_id", 8},
                    {"layer", 20},
                    {"frame_count", 10},
                    {"angle_count", 2},
                    {"frame_rate", 0.125},
                    {"graphic_id", 0},
                    {"graphic_deltas", JsonValue::parse(R"([{"graphic_id": 2, "offset_x": -3, "offset_y": 4}])")},
                    {"angle_sounds", JsonValue::parse(R"([{"sound_id0": 1}, {"sound_id0": 2}])")}};
    JsonValue g2 = {{"name", "FLAG"}, {"filename", "flag"}, {"slp_id", -1}, {"graphic_id", 2}, {"angle_count", 8}};
    t["graphics"] = JsonValue::array({g0, nullptr, g2});
    JsonValue terrains = JsonValue::array();
    for (int k = 0; k < 42; ++k) {
        terrains.push_back({{"enabled", 1},
                            {"internal_name", "g" + std::to_string(k)},
                            {"filename", "ter" + std::to_string(k)},
                            {"slp_id", 15000 + k},
                            {"blend_priority", k},
                            {"map_color_hi", 10},
                            {"sound_id", -1}});
    }
    t["terrains"] = terrains;
    t["tile_width"] = 64;
    t["effect_bundles"] = JsonValue::parse(R"([{"name": "Feudal Age", "effects": [
        {"type_id": 1, "attr_a": 6, "attr_b": 0, "attr_c": -1, "attr_d": 1.0},
        {"type_id": 2, "attr_a": 70, "attr_b": 1}]}, {"name": "none", "effects": []}])");
    // The leading null is here to show that this list keeps its length: it comes back as an empty
    // record in the same place, not dropped as in the graphics.
    JsonValue headers = JsonValue::array();
    headers.push_back(nullptr);
    headers.push_back(JsonValue::parse(R"({"unit_commands": [{"type": 5, "class_id": -1, "unit_id": 59,
        "resource_in": 0, "resource_multiplier": 1, "resource_out": 0, "work_value1": 1.5, "work_value2": 2.0}]})"));
    headers.push_back(JsonValue::parse(R"({"unit_commands": []})"));
    t["unit_headers"] = headers;
    // Each unit's id equals its place in the list, with the null counted. That lets a test tell
    // which unit it has after the absent ones are dropped.
    JsonValue gaia = {{"name", "Gaia"},
                      {"tech_tree_id", -1},
                      {"resources", JsonValue::parse("[0, 0, 0, 0, 0, 0, 1]")},
                      {"units", JsonValue::array({unit(0, 10), nullptr, unit(2, 30)})}};
    JsonValue civ1 = {{"name", "Britons"},
                      {"tech_tree_id", 254},
                      {"team_bonus_id", 1},
                      {"resources", JsonValue::parse("[200, 200, 100, 0, 5.5]")},
                      {"units", JsonValue::array({unit(0, 20), unit(1, 40), unit(2, 50), unit(3, 60), nullptr,
                                                  unit(5, 70), unit(6, 80), unit(7, 25)})}};
    t["civs"] = JsonValue::array({gaia, civ1});
    t["researches"] = JsonValue::parse(R"([
        {"required_techs": [-1, -1, -1, -1, -1, -1], "research_location_id": -1, "tech_effect_id": -1, "name": ""},
        {"required_techs": [0, -1, -1, -1, -1, -1], "required_tech_count": 1, "research_location_id": 109,
         "research_resource_costs": [{"type_id": 0, "amount": 500, "enabled": 1}, {"type_id": 3, "amount": 0}],
         "language_dll_name": 7101, "language_dll_description": 8101, "research_time": 130,
         "tech_effect_id": 0, "tech_type": 0, "button_id": 1, "civilization_id": -1, "name": "Feudal Âge"}])");
    t["age_connections"] = JsonValue::parse(R"([{"id": 0, "status": 2, "buildings": [109, 12], "units": [83],
        "researches": [], "unit_research": [1, 2, 3]}])");
    t["building_connections"] = JsonValue::parse(
        R"([{"id": 109, "buildings": [], "units": [83], "researches": [101]}])");
    t["unit_connections"] = JsonValue::parse(R"([{"id": 83, "upper_building": 109, "units": []}])");
    t["tech_connections"] = JsonValue::parse(R"([{"id": 101, "upper_building": 109, "buildings": [],
        "units": [], "researches": [102]}])");
    return t;
}

// Every field of `want` is in `got` with the same value; nulls in lists
// are elements the reader never yields.
::testing::AssertionResult contains(const JsonValue& want, const JsonValue& got, const std::string& path = "") {
    // The check runs one way: fields that only `got` has are ignored, since the writer fills in
    // whatever the wanted tree leaves out.
    if (want.is_object()) {
        if (!got.is_object()) return ::testing::AssertionFailure() << path << " is not a record";
        for (auto it = want.begin(); it != want.end(); ++it) {
            auto g = got.find(it.key());
            if (g == got.end()) return ::testing::AssertionFailure() << path << "." << it.key() << " missing";
            // The path grows with each step down, so a mismatch deep inside is reported as, for
            // instance, .civs[1].units[0].name.
            auto r = contains(it.value(), *g, path + "." + it.key());
            if (!r) return r;
        }
        return ::testing::AssertionSuccess();
    }
    if (want.is_array()) {
        if (!got.is_array()) return ::testing::AssertionFailure() << path << " is not a list";
        // A null is an absent element: gone from lists with offsets tables,
        // a zero-filled record in the others.
        std::vector<const JsonValue*> kept;
        for (const auto& e : want) {
            // Equal lengths mean that the null has a counterpart and must hold its place. With
            // graphics, three are wanted and two returned, so the null is dropped and the third
            // wanted one is compared with got[1].
            if (!e.is_null() || got.size() == want.size()) kept.push_back(&e);
        }
        // Fixed-length lists come back zero-filled past what was given.
        if (got.size() < kept.size()) return ::testing::AssertionFailure() << path << " too short";
        for (std::size_t i = 0; i < kept.size(); ++i) {
            // A null kept for its place is not compared, whatever record stands there.
            if (kept[i]->is_null()) continue;
            auto r = contains(*kept[i], got[i], path + "[" + std::to_string(i) + "]");
            if (!r) return r;
        }
        return ::testing::AssertionSuccess();
    }
    // Compared as doubles, so a whole number matches a float: the civ resources mix 200 and 5.5 in
    // one list.
    if (want.is_number() && got.is_number() && want.get<double>() == got.get<double>())
        return ::testing::AssertionSuccess();
    if (want == got) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << path << ": want " << want.dump() << ", got " << got.dump();
}

class PackagedLayout : public ::testing::Test {
protected:
    // The layout is loaded once for the whole suite, and the readers and writers of the tests
    // share it through a pointer to const.
    static void SetUpTestSuite() {
        auto schema = DatSchema::load_default();
        ASSERT_TRUE(schema) << schema.error();
        _schema = *schema;
    }
    static std::shared_ptr<const DatSchema> _schema;
};
// A static data member declared in the class needs this one definition outside it.
std::shared_ptr<const DatSchema> PackagedLayout::_schema;

TEST_F(PackagedLayout, DefaultReaderFindsTheLayout) {
    DatReader reader;
    EXPECT_TRUE(reader.status()) << reader.status().error();
}

TEST_F(PackagedLayout, RoundTripThroughWriterAndReader) {
    DatWriter writer(_schema);
    DatReader reader(_schema);
    JsonValue tree = small_tree();
    auto bytes = writer.write(tree);
    ASSERT_TRUE(bytes) << bytes.error();
    JsonValue back = reader.read(*bytes);
    // A failed read would give an empty record, so this stops the test before the lookups below.
    ASSERT_TRUE(back.contains("civs"));
    EXPECT_TRUE(contains(tree, back));
    // Absent elements are dropped; every present one carries its identifier.
    EXPECT_EQ(back["graphics"].size(), 2u);
    EXPECT_EQ(back["graphics"][1]["graphic_id"], 2);
    // Civ 1 was given eight entries, one of them null. Dropping it moves the later ones up, so
    // index 4 now holds the unit with id 5: after a read the place in the list is no longer the
    // id.
    EXPECT_EQ(back["civs"][1]["units"].size(), 7u);
    EXPECT_EQ(back["civs"][1]["units"][4]["id0"], 5);
    EXPECT_EQ(back["terrain_restrictions"].size(), 2u);
    // Neither this field nor "attack_sound_used" below is set in small_tree(); the writer works
    // them out from the lists.
    EXPECT_EQ(back["terrain_count"], 42);
    EXPECT_EQ(back["graphics"][0]["attack_sound_used"], 1);
    EXPECT_EQ(back["graphics"][1]["angle_sounds"], JsonValue::array());
    EXPECT_EQ(back["unit_headers"][0], JsonValue::object());
    EXPECT_EQ(back["unit_headers"][2], JsonValue::parse(R"({"unit_commands": []})"));
    // The reader's own output writes back to itself.
    auto again = writer.write(back);
    ASSERT_TRUE(again) << again.error();
    // Trees are compared and not bytes, because the second file is written from lists without
    // their absent elements and may differ from the first.
    EXPECT_EQ(reader.read(*again), back);
}

TEST_F(PackagedLayout, UnitRecordsCarryEveryFieldTheBuilderReads) {
    DatWriter writer(_schema);
    auto bytes = writer.write(small_tree());
    ASSERT_TRUE(bytes);
    JsonValue back = DatReader(_schema).read(*bytes);
    // The null at place 4 is gone, so index 5 is the unit made by unit(6, 80). The check of its
    // type guards against a shift in the list.
    const JsonValue& building = back["civs"][1]["units"][5];
    ASSERT_EQ(building["unit_type"], 80);
    // Only presence is tested. Fields such as "accuracy" are not set by unit(), so they are here
    // because the layout has them and not because the tree did.
    for (const char* f : {"id0",
                          "unit_type",
                          "unit_class",
                          "language_dll_name",
                          "hit_points",
                          "line_of_sight",
                          "speed",
                          "radius_x",
                          "radius_y",
                          "attacks",
                          "armors",
                          "weapon_range_max",
                          "weapon_range_min",
                          "attack_speed",
                          "accuracy",
                          "projectile_id0",
                          "resource_cost",
                          "creation_time",
                          "train_location_id",
                          "creatable_type",
                          "enabled",
                          "work_rate",
                          "resource_capacity",
                          "idle_graphic0",
                          "dying_graphic",
                          "move_graphics",
                          "attack_sprite_id",
                          "garrison_graphic",
                          "dead_unit_id",
                          "garrison_capacity",
                          "train_sound_id",
                          "selection_sound_id",
                          "dying_sound_id",
                          "command_sound_id",
                          "damage_sound_id",
                          "resource_storage",
                          "drop_sites",
                          "projectile_min_count",
                          "projectile_max_count",
                          "blast_range",
                          "blast_level_offence",
                          "damage_graphics",
                          "research_id",
                          "construction_graphic_id",
                          "stack_unit_id",
                          "head_unit_id",
                          "foundation_terrain_id",
                          "clearance_size_x",
                          "clearance_size_y",
                          "building_annex",
                          "terrain_restriction",
                          "search_radius"}) {
        EXPECT_TRUE(building.contains(f)) << f;
    }
    for (const char* f :
         {"versionstr", "civs", "unit_headers", "researches", "effect_bundles", "terrains", "terrain_restrictions",
          "building_connections", "unit_connections", "tech_connections", "age_connections", "graphics", "sounds"}) {
        EXPECT_TRUE(back.contains(f)) << f;
    }
    EXPECT_EQ(back["versionstr"], "VER 5.7");
    EXPECT_EQ(back["terrains"].size(), 42u);
}

TEST_F(PackagedLayout, WriterRejectsWhatTheLayoutCannotHold) {
    DatWriter writer(_schema);
    struct Case {
        const char* what;
        JsonValue tree;
    };
    // Each case starts from a fresh good tree and changes one spot, so a refusal can have only
    // that cause.
    JsonValue long_name = small_tree();
    long_name["civs"][0]["name"] = "A civilization name that is too long";
    JsonValue not_latin1 = small_tree();
    // The euro sign is U+20AC, above the last Latin-1 character 0xFF, so no single byte can stand
    // for it.
    not_latin1["civs"][1]["units"][0]["name"] = "\xE2\x82\xAC";  // €
    JsonValue no_type = small_tree();
    // Without the tag the writer cannot choose a class for the unit.
    no_type["civs"][1]["units"][0].erase("unit_type");
    JsonValue bad_type = small_tree();
    bad_type["civs"][1]["units"][0]["unit_type"] = 90;
    JsonValue range = small_tree();
    // 70000 is more than 16 bits can hold, signed or unsigned.
    range["civs"][1]["units"][0]["hit_points"] = 70000;
    JsonValue fixed = small_tree();
    // Seven entries, where the good tree gives six.
    fixed["researches"][1]["required_techs"] = JsonValue::parse("[1, 2, 3, 4, 5, 6, 7]");
    JsonValue conflict = small_tree();
    conflict["graphics"][0]["angle_count"] = 3;  // two angle sounds given
    JsonValue too_many = small_tree();
    // One unit is there already, so the list grows to 257, more than a one-byte count can express.
    for (int k = 0; k < 256; ++k) too_many["age_connections"][0]["units"].push_back(k);
    for (Case c : {Case{"long text", long_name}, Case{"not Latin-1", not_latin1}, Case{"no tag", no_type},
                   Case{"unmapped tag", bad_type}, Case{"out of range", range}, Case{"past fixed count", fixed},
                   Case{"count conflict", conflict}, Case{"count type overflow", too_many}}) {
        auto bytes = writer.write(c.tree);
        EXPECT_FALSE(bytes) << c.what;
        EXPECT_FALSE(bytes.error().empty()) << c.what;
    }
    auto out_of_range = writer.write(range);
    // The error has to say where the value sits, with list indexes; find() leaves the wording
    // around the path free.
    EXPECT_NE(out_of_range.error().find("civs[1].units[0].hit_points"), std::string::npos) << out_of_range.error();
}

TEST_F(PackagedLayout, DamagedFilesFailWithoutCrashing) {
    auto bytes = DatWriter(_schema).write(small_tree());
    ASSERT_TRUE(bytes);
    DatReader reader(_schema);
    ErrorLog log;
    // Cut short anywhere: never a partial record.
    for (std::size_t cut = 0; cut < bytes->size(); cut += 331) {
        std::vector<uint8_t> part(bytes->begin(), bytes->begin() + static_cast<std::ptrdiff_t>(cut));
        EXPECT_TRUE(empty_record(reader.read(part))) << cut;
    }
    // Extra bytes after the end.
    auto longer = *bytes;
    longer.push_back(0);
    // A single byte too many makes the reader refuse a record it has otherwise read to the end.
    EXPECT_TRUE(empty_record(reader.read(longer)));
    EXPECT_TRUE(log.has("dat parse stopped at " + std::to_string(bytes->size()) + " of " +
                        std::to_string(longer.size()) + " bytes"));
    // One changed byte anywhere: a record or an empty one, never a crash.
    for (std::size_t at = 0; at < bytes->size(); at += 127) {
        // Works on a new copy each time, so exactly one byte differs from the good file.
        auto changed = *bytes;
        // The cast wraps 255 to 0, so the byte changes whatever it was.
        changed[at] = static_cast<uint8_t>(changed[at] + 1);
        JsonValue r = reader.read(changed);
        // A change in a plain value still reads as a full record, while one in a count or tag may
        // break the read; both outcomes are accepted, but not a partial record without "civs".
        EXPECT_TRUE(empty_record(r) || r.contains("civs"));
    }
}

}  // namespace
}  // namespace quill
