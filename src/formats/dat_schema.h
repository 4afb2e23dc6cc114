#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/json.h"
#include "engine/result.h"

namespace quill {

// The rules-file layout (data/dat_schema.json) compiled once into flat
// operation arrays that DatReader and DatWriter walk. Compiling does all the
// name work up front: "inc" is expanded in place, every primitive type is
// resolved to its width, and every field name that a count, a condition, an
// offsets table or a "pass" refers to gets a numbered scope slot. The readers
// then touch no type name and look up no field name per element: a 5.6 MB
// file is one pass over these arrays.
class DatSchema {
public:
    // Fail stands for an "inc" of a class the layout lacks: reading it fails.
    enum class Kind : uint8_t { Skip, Prim, Group, List, Multi, Fail };
    enum class Type : uint8_t { Char, Int8, UInt8, Int16, UInt16, Int32, UInt32, Float };
    // How a value lands in the output: as read, "b", "s", "ab", "ac".
    enum class Store : uint8_t { Plain, Bool, Lookup, BoolList, OneList };
    enum class CountKind : uint8_t { None, Fixed, Field, If };

    struct Count {
        CountKind kind = CountKind::None;
        uint64_t fixed = 0;
        int slot = -1;       // Field and If: the count field's slot
        int flag_slot = -1;  // If: the flag field's slot
        std::string name;    // the count field's name (Field, If)
        std::string flag_name;
    };

    // The class a nested record is read with; for "multi" one per tag value.
    struct Choice {
        int64_t tag = 0;
        int cls = -1;
        int tag_slot = -1;                      // the tag's slot in the element's scope
        std::vector<std::pair<int, int>> pass;  // parent slot -> element slot
    };

    struct Op {
        Kind kind = Kind::Skip;
        Type type = Type::UInt8;
        uint8_t width = 1;
        bool out = false;       // put into the output record
        bool in_scope = false;  // access 1 or 2
        bool text = false;      // "str"
        bool abort0 = false;
        Store store = Store::Plain;
        Count count;            // "c" of a primitive, "len" of a list
        int slot = -1;          // scope slot this field sets, -1 when nothing refers to it
        int off_slot = -1;      // list: the offsets table's slot
        uint32_t end = 0;       // abort0: index past the last op of the class it belongs to
        uint64_t skip = 0;      // "skip": byte count
        uint64_t elem_min = 0;  // lists: fewest bytes one element takes (tag included)
        std::string name;
        std::string off_name;
        std::vector<std::string> pass_names;
        // Multi: the tag read before each element.
        Type tag_type = Type::UInt8;
        uint8_t tag_width = 1;
        bool tag_out = false;
        bool tag_in_scope = false;
        std::string tag_name;
        std::vector<Choice> choices;                          // grp/sub: one; multi: sorted by tag
        std::vector<std::pair<int64_t, std::string>> lookup;  // "s", sorted by value
    };

    struct Class {
        std::string name;
        std::vector<Op> ops;  // "inc" expanded
        std::vector<std::string> slot_names;
        uint64_t min_size = 0;       // fewest bytes one record of it takes
        bool unique_keys = true;     // no output name twice: records are appended, never searched
        std::size_t out_fields = 0;  // output fields at most, to size a record once
    };

    // Nothing here throws; a bad layout fails with the reason. A compiled
    // layout is never null.
    static Result<std::shared_ptr<const DatSchema>> from_json(const JsonValue& doc);
    static Result<std::shared_ptr<const DatSchema>> from_text(std::string_view text);
    static Result<std::shared_ptr<const DatSchema>> load(const std::filesystem::path& path);
    // The packaged layout: data/dat_schema.json beside the executable (or one
    // folder up), else in the build and source trees this library was built
    // from. Empty when none exists.
    static std::filesystem::path default_path();
    static Result<std::shared_ptr<const DatSchema>> load_default();

    static constexpr int MAX_INCLUDE_DEPTH = 32;
    // Records within records (groups and lists) that a file may nest.
    static constexpr int MAX_NESTING = 64;

    int root() const { return _root; }
    const std::vector<Class>& classes() const { return _classes; }
    const Class& cls(int index) const { return _classes[static_cast<std::size_t>(index)]; }
    int class_index(std::string_view name) const;
    // -1 when the class has no slot of that name.
    int slot_of(int cls, std::string_view name) const;

    static uint8_t width_of(Type type);

private:
    int _root = -1;
    std::vector<Class> _classes;
};

}  // namespace quill
