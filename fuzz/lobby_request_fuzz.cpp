// The lobby's request decoder and the field access every action uses, on
// arbitrary bodies: no crash, no hang, every text it hands on cleaned.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "request_decoder.h"
#include "text_rules.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view body(reinterpret_cast<const char*>(data), size);
    auto out = quill::RequestDecoder::decode(body);
    if (!out.request) return 0;
    const auto& j = out.request->body;
    bool bad = false;
    for (const char* key : {"room", "since", "wait", "seed", "version", "stock"})
        (void)quill::RequestDecoder::integer(j, key, bad);
    for (const char* key : {"nick", "text", "target", "reason", "old_token"}) {
        bad = false;
        if (auto t = quill::RequestDecoder::text(j, key, 4096, bad)) {
            (void)quill::TextRules::valid_nick(*t);
            auto clean = quill::TextRules::clean(*t, 200);
            if (clean.size() > 200 * 4) __builtin_trap();
        }
    }
    return 0;
}
