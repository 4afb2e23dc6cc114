#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json.h"
#include "engine/result.h"
#include "formats/dat_schema.h"

namespace quill {

// The inverse of DatReader over the same layout, for the project's own sample
// copy and test fixtures: takes a record tree shaped like DatReader's output
// and writes the rules-file bytes. Authors fill only the lists; whatever the
// layout can work out is worked out:
//  - a field missing from the tree is written as 0 (texts empty, lists empty);
//  - a count field is the length of the list, array or text it counts (also
//    through "pass" into the first element), a flag of a flag-and-count
//    condition is 1 when its list has elements; a given value that disagrees
//    is an error;
//  - an offsets table is derived from which list elements are present: a
//    null element is absent (0 in the table, no bytes), any other is present;
//  - an abort0 field missing from the tree is 1 when the record holds any
//    field read after it, else 0.
// DatReader(write(tree)) gives back the tree's fields (absent elements
// dropped, as the reader never yields them).
class DatWriter {
public:
    DatWriter();
    explicit DatWriter(const std::filesystem::path& schema_path);
    explicit DatWriter(std::shared_ptr<const DatSchema> schema);
    static DatWriter from_text(std::string_view schema_text);

    // Failed when the layout could not be loaded; write then always fails.
    const Status& status() const { return _status; }

    // Fails on a tree the layout cannot hold (a list longer than its fixed
    // count or its count type, a text that does not fit or is not Latin-1,
    // a unit without a known tag, ...), naming the field.
    Result<std::vector<uint8_t>> write(const JsonValue& tree) const;

    struct Plan;

private:
    explicit DatWriter(Result<std::shared_ptr<const DatSchema>> schema);
    void make_plan();

    std::shared_ptr<const DatSchema> _schema;
    std::shared_ptr<const Plan> _plan;
    Status _status;
};

}  // namespace quill
