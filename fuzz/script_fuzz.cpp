// libFuzzer target: whole script texts, read as the game reads a replay file
// and played on a fresh headless game, with at most two minutes of game time
// per text. The replay check runs on every text; the play leaves out `set`
// and `call`, the developer's lines that reach inside the game (a replay may
// hold neither).
#include <cstdint>
#include <sstream>
#include <string>

#include "script/script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace brisko::script;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::vector<ParsedLine> lines = ParseScript(text);
    const auto why = CheckReplay(lines, !text.empty() && text.back() == '\n');
    if (why && why->empty()) __builtin_trap();  // a refusal always says why

    constexpr std::int64_t kGameTimeCap = 2 * 60 * 1000;
    std::int64_t played = 0;
    HeadlessDriver d;
    std::ostringstream out;
    Runner r(d, out, "fuzz.bsk");
    for (const ParsedLine& l : lines) {
        if (l.command) {
            const Op op = l.command->op;
            if (op == Op::Set || op == Op::Call) continue;
            if (op == Op::Wait || op == Op::Stall) {
                played += l.command->ms;
                if (played > kGameTimeCap) break;
            }
        }
        r.run(l);
    }
    return 0;
}
