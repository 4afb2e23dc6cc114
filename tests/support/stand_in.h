#pragma once
#include <functional>
#include <utility>

#include "importer/import_stage.h"

namespace quill::test {

// A stage with the key, label and weight of another and a body of the test's own.
class StandIn : public ImportStage {
public:
    using Body = std::function<Status(const Context&)>;
    StandIn(const ImportStage& like, Body body)
        : _key(like.key()),
          _label(like.label()),
          _weight(like.weight()),
          _disc_only(like.disc_only()),
          _body(std::move(body)) {}
    const char* key() const override { return _key; }
    const char* label() const override { return _label; }
    int weight() const override { return _weight; }
    bool disc_only() const override { return _disc_only; }
    Status run(const Context& ctx) override { return _body(ctx); }

private:
    const char* _key;
    const char* _label;
    int _weight;
    bool _disc_only;
    Body _body;
};

}  // namespace quill::test
