// libFuzzer target: whole script texts, read as the game reads a replay file
// and played on a fresh headless game, with at most an hour of game time per
// text (the longest one wait may be, script::kLongestWaitMs), so that long
// waits are played too; an hour plays in a few seconds here. The replay
// check runs on every text: a refusal always says why, and a text it takes
// keeps within the game time a replay may hold (kLongestPlayMs). The play
// leaves out `set` and the calls of procedures, the developer's lines that
// reach inside the game, but for the two a replay may hold (cmdgo_Click and
// clicker_KeyPress).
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

    std::int64_t total = 0;
    for (const ParsedLine& l : lines)
        if (l.command && (l.command->op == Op::Wait || l.command->op == Op::Stall)) total += l.command->ms;
    if (!why && total > kLongestPlayMs) __builtin_trap();  // a replay taken keeps within the bound

    constexpr std::int64_t kPlayedAtMost = kLongestWaitMs;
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
                if (played > kPlayedAtMost) break;
            }
        }
        r.run(l);
    }
    return 0;
}
