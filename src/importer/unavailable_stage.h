#pragma once
#include <string>
#include <utility>

#include "importer/import_stage.h"

namespace quill {

// A stage whose readers this build does not carry: it keeps its place in the
// table, so the progress bar and a resumed run count it, and fails with a
// clear refusal when its turn comes.
class UnavailableStage : public ImportStage {
public:
    // `what` names the missing ability ("Importing from a disc image").
    UnavailableStage(const char* key, const char* label, int weight, std::string what, bool disc_only = false)
        : _key(key), _label(label), _weight(weight), _what(std::move(what)), _disc_only(disc_only) {}

    const char* key() const override { return _key; }
    const char* label() const override { return _label; }
    int weight() const override { return _weight; }
    bool disc_only() const override { return _disc_only; }
    Status run(const Context&) override { return fail(_what + " is not available in this build"); }

private:
    const char* _key;
    const char* _label;
    int _weight;
    std::string _what;
    bool _disc_only;
};

}  // namespace quill
