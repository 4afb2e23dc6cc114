#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/json.h"
#include "engine/result.h"
#include "formats/dat_schema.h"

namespace quill {

// Reads the inflated rules file into one nested record by following the
// packaged layout, so this class knows nothing of the file's fields.
// Everything read is bounded: counts are checked against the bytes left
// before anything is allocated, nesting is capped, and any overrun, unknown
// class or unmapped tag gives an empty record rather than a partial one.
class DatReader {
public:
    // Loads data/dat_schema.json from the default places.
    DatReader();
    explicit DatReader(const std::filesystem::path& schema_path);
    explicit DatReader(std::shared_ptr<const DatSchema> schema);
    // A layout given as JSON text (tests, tools).
    static DatReader from_text(std::string_view schema_text);

    // Failed when the layout could not be loaded; read then always fails.
    const Status& status() const { return _status; }
    const std::shared_ptr<const DatSchema>& schema() const { return _schema; }

    // The root record, or an empty object on failure. Thread-safe.
    JsonValue read(std::span<const uint8_t> data) const;

    static constexpr int MAX_DEPTH = DatSchema::MAX_NESTING;

private:
    explicit DatReader(Result<std::shared_ptr<const DatSchema>> schema);

    std::shared_ptr<const DatSchema> _schema;
    Status _status;
};

}  // namespace quill
