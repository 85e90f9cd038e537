// libFuzzer target: whole script texts, read as the game reads a replay file
// and played on a fresh headless game, with at most thirty seconds of game
// time per text (so that a run tries many). The replay check runs on every
// text; the play leaves out `set` and the calls of procedures, the
// developer's lines that reach inside the game, but for the two a replay may
// hold (cmdgo_Click and clicker_KeyPress).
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

    constexpr std::int64_t kGameTimeCap = 30 * 1000;
    std::int64_t played = 0;
    HeadlessDriver d;
    std::ostringstream out;
    Runner r(d, out, "fuzz.bsk");
    for (const ParsedLine& l : lines) {
        if (l.command) {
            const Op op = l.command->op;
            if (op == Op::Set) continue;
            if (op == Op::Call && l.command->name != "cmdgo_Click" && l.command->name != "clicker_KeyPress") continue;
            if (op == Op::Wait || op == Op::Stall) {
                played += l.command->ms;
                if (played > kGameTimeCap) break;
            }
        }
        r.run(l);
    }
    return 0;
}
