// The rule scripts' reader and loader on random and mutated texts: the
// input is cut at NUL bytes into the constants script, the entry script and
// the scripts it may load; whatever is read then runs one pass against a
// host that serves a few facts.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "ai/ai_engine.h"
#include "ai/ai_host.h"
#include "ai/ai_parser.h"
#include "engine/manual_clock.h"
#include "engine/rng.h"

namespace {

using namespace quill;

class FuzzHost : public AiHost {
public:
    std::optional<Answer> ai_fact(std::string_view name, std::span<const AiValue> args) override {
        if (name == "game-time") return 100.0;
        if (name == "amount") return 50.0;
        if (name == "map-type") return std::string("arabia");
        if (!args.empty()) return args.size() % 2 == 0;
        return std::nullopt;
    }
    std::optional<bool> ai_act(std::string_view name, std::span<const AiValue>) override {
        if (name == "train") return std::nullopt;
        return true;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view in(reinterpret_cast<const char*>(data), size);
    std::map<int, std::string> texts;
    const int ids[] = {AiParser::CONSTANTS, AiParser::ENTRY, 60001, 60019, 60025};
    std::size_t at = 0;
    for (int id : ids) {
        if (at > in.size()) break;
        std::size_t end = in.find('\0', at);
        if (end == std::string_view::npos) end = in.size();
        texts[id] = std::string(in.substr(at, end - at));
        at = end + 1;
    }
    Rng rng(size);
    AiParser parser(texts, {"DIFFICULTY-HARD", "A"}, rng);
    parser.load_all();
    for (const std::string& e : parser.errors())
        if (e.size() > 600) __builtin_trap();
    FuzzHost host;
    ManualClock clock;
    AiEngine engine(host, parser.take_rules(), rng, clock);
    engine.begin_pass();
    while (!engine.advance(AiEngine::SLICE_US)) {}
    (void)engine.to_json();
    return 0;
}
