#pragma once

#include "engine/json.h"
#include "sample_art/sample_content.h"

namespace quill {

// Lays the sample content out as the rules file's record tree (the shape
// DatReader gives and DatWriter takes): lists indexed by identifier with
// null for an absent entry, every unit in every civilization's list.
class SampleRecord {
public:
    static JsonValue make(const SampleContent& content);
};

}  // namespace quill
