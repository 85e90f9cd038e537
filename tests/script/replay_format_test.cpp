// What the script format has for recorded games: stalls, the state hash as
// an expectation, the format line, and the check that refuses a file that is
// not a replay to watch.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/state_dump.h"
#include "script/script.h"

namespace {

using namespace brisko::script;

// Each case is parsed as a lone line. `ok` says whether ParseLine gives a command. A refused line
// must name its fault somewhere in the error, so `errorPart` is only a substring. The hour is the
// bound of a single wait, stall or ticks line: wait 3600000 passes and one more millisecond fails.
// A tick is 50 ms (ticks 3 gives 150), so ticks 72001 is 3600050 ms, just past the hour. A hash
// takes exactly 16 hex digits in either case.
TEST(ReplayFormat, NewCommandsAndTheirErrors) {
    struct Case {
        const char* line;
        bool ok;
        const char* errorPart;
    } cases[] = {
        {"stall 730", true, ""},
        {"stall", false, "stall takes 1 argument"},
        {"stall -4", false, "whole number of milliseconds"},
        {"wait 3600000", true, ""},
        {"wait 3600001", false, "longer than an hour"},
        {"stall 99999999999", false, "longer than an hour"},
        {"ticks 72001", false, "longer than an hour"},
        {"wait 999999999999999999999999", false, "whole number of milliseconds"},
        {"expect hash 6ff7a8a1ba526e7b", true, ""},
        {"expect hash 6FF7A8A1BA526E7B", true, ""},
        {"expect hash 6ff7a8a1ba526e7", false, "16 hex digits"},
        {"expect hash 6ff7a8a1ba526e7g", false, "16 hex digits"},
        {"expect hash", false, "needs one value"},
        {"set hash 6ff7a8a1ba526e7b", false, "only objects and fields"},
        {"format brisko-replay 1", true, ""},
        {"format brisko-replay 2", false, "recorded by a later Brisko"},
        {"format brisko-replay x", false, "needs a version number"},
        {"format tetris 1", false, "unknown format 'tetris'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // The 3 is only the line number the parser gives the line and its error; it decides
        // nothing here.
        ParsedLine p = ParseLine(c.line, 3);
        EXPECT_EQ(p.command.has_value(), c.ok);
        if (!c.ok) {
            EXPECT_NE(p.error.find(c.errorPart), std::string::npos) << p.error;
        }
    }
    // A stall keeps its length in `ms`, as a wait does.
    EXPECT_EQ(ParseLine("stall 730", 1).command->op, Op::Stall);
    EXPECT_EQ(ParseLine("stall 730", 1).command->ms, 730);

    // The format line belongs at the top, before any command.
    const auto lines = ParseScript("# made by hand\nformat brisko-replay 1\nwait 50\nformat brisko-replay 1\n");
    // The comment yields no ParsedLine, so three of the four lines remain. The second format line
    // is still kept, with its own line number 4 and an error, rather than being dropped.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_TRUE(lines[0].command && lines[0].command->op == Op::Format);
    EXPECT_EQ(lines[2].line, 4);
    EXPECT_NE(lines[2].error.find("must be the first line"), std::string::npos);
}

// A stall fires each late timer once, at its end, where a wait of the same
// length plays every tick on time: the desktop's catching up, reproduced.
TEST(ReplayFormat, AStallFiresALateTimerOnceAndGoesOnFromItsEnd) {
    // Each run gets a fresh driver, so the wait and the stall start from the same start-up state.
    // The bunnies' ticks are counted by wrapping the timer's handler, and the clock and next due
    // time are handed back through the pointers.
    auto ticksAfter = [](const char* line, std::int64_t* clock, std::int64_t* nextDue) {
        HeadlessDriver d;
        std::ostringstream out;
        Runner r(d, out, "t.bsk");
        // The bunnies' timer runs from start-up, behind the title card.
        int ticks = 0;
        // The game's own handler is saved and still called, so the bunnies move as they would
        // unwatched.
        auto tick = d.game().tmrbunnys.onTimer;
        d.game().tmrbunnys.onTimer = [&] {
            ++ticks;
            tick();
        };
        r.runAll(ParseScript(line));
        EXPECT_EQ(r.result().failed, 0) << out.str();
        *clock = d.game().clock.now();
        *nextDue = d.game().tmrbunnys.due();
        return ticks;
    };
    std::int64_t waitClock = 0, waitDue = 0, stallClock = 0, stallDue = 0;
    // The timer starts due at 50 with an interval of 50. A wait of 1010 fires it at 50, 100, …
    // 1000, which is 20 ticks, and leaves it due at 1050.
    const int waited = ticksAfter("wait 1010\n", &waitClock, &waitDue);
    // A stall of 1010 fires it once, at 1010, and schedules the next tick from there, at 1060.
    // Hence the same clock but a later due.
    const int stalled = ticksAfter("stall 1010\n", &stallClock, &stallDue);
    EXPECT_GE(waited, 20);
    EXPECT_EQ(stalled, 1);
    EXPECT_EQ(waitClock, stallClock);
    EXPECT_EQ(stallDue, stallClock + 50);  // the bunnies' interval
    EXPECT_LT(waitDue, stallDue);
}

TEST(ReplayFormat, ExpectHashChecksTheWholeStateAndNamesTheFirstFailure) {
    HeadlessDriver probe;
    probe.wait(500);
    const std::string hash = HashText(brisko::StateHash(probe.game()));
    ASSERT_EQ(hash.size(), 16u);

    HeadlessDriver d;
    std::ostringstream out;
    Runner r(d, out, "r.bsk");
    r.runAll(ParseScript("format brisko-replay 1\nwait 500\nexpect hash " + hash +
                         "\nexpect txtLevel.Text \"1\"\nwait 50\nexpect hash " + hash + "\nexpect hash " + hash +
                         "\n"));
    EXPECT_EQ(r.result().passed, 2);
    EXPECT_EQ(r.result().failed, 2);
    EXPECT_EQ(r.firstFailureLine(), 6);
    EXPECT_NE(r.firstFailure().find("expected hash " + hash + ", got "), std::string::npos) << r.firstFailure();
    // Failures are written to the output as file:line: message.
    EXPECT_NE(out.str().find("r.bsk:6: expected hash"), std::string::npos) << out.str();
}

// Every kind of bad file gets one message that says what is wrong and where,
// quoting at most a short, escaped piece of it; a good one none.
TEST(ReplayFormat, BadFilesAreRefusedWithOneMessage) {
    const std::string head = "format brisko-replay 1\n";
    struct Case {
        const char* what;
        std::string text;
        const char* message;  // empty: a good replay
    } cases[] = {
        {"a good replay",
         head + "# a comment\nwait 1200\nnext\nkey 6\nstall 300\nmenu mnuKeys\nexpect hash 0123456789abcdef\n", ""},
        {"an empty file", "", ": the file is empty"},
        {"nothing but comments", "# a\n\n", ": no command in the file"},
        {"nothing but the format line", head + "# and a comment\n", "1: the replay holds nothing but its format line"},
        {"a script without the format line", "next\nwait 50\n", "1: not a Brisko replay"},
        {"bytes of a picture", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "not a Brisko replay"},
        {"cut off in a line", head + "wait 50\nke", "3: unknown command 'ke'"},
        {"cut off after a whole word", head + "wait 50\nwait 5", "3: the file is cut off"},
        {"an unknown command", head + "wait 50\nteleport 3 4\n", "3: unknown command 'teleport'"},
        {"an absurd wait", head + "wait 36000000\n", "2: wait 36000000 ms is longer than an hour"},
        {"an absurd stall", head + "stall 7200000\n", "2: stall 7200000 ms is longer than an hour"},
        {"a key the game has no use for", head + "key x\n", "2: the game has no use for the key #120"},
        {"a tab", head + "key tab\n", "the game has no use for the key #9"},
        {"a later version", "format brisko-replay 7\nwait 50\n", "1: this replay was recorded by a later Brisko"},
        {"a later version after comments", "# brisko\n\nformat brisko-replay 2\n",
         "3: this replay was recorded by a later Brisko"},
        {"a cheat", head + "set field lives 99\n", "2: a replay holds only inputs and checks, not 'set'"},
        {"a procedure call", head + "call Death\n", "not 'call'"},
        {"a key typed to the key button", head + "call clicker_KeyPress 54\ncall cmdgo_Click\n", ""},
        {"a useless key typed to the key button", head + "call clicker_KeyPress 120\n",
         "2: the game has no use for the key #120"},
        {"a click with an argument", head + "call cmdgo_Click 3\n", "not 'call'"},
        // The bounds of a script file.
        {"a line too long", head + "menu " + std::string(5000000, 'A') + "\n",
         "2: the line is longer than 1024 characters: \"menu AAAA"},
        {"waits that come to years",
         head +
             [] {
                 std::string t;
                 for (int i = 0; i < 3000; ++i) t += "wait 3600000\n";
                 return t;
             }(),
         "14: the waits and stalls come to more than 12 hours of play"},
        {"stalls count too",
         head + "wait 3600000\n" +
             [] {
                 std::string t;
                 for (int i = 0; i < 12; ++i) t += "stall 3600000\n";
                 return t;
             }(),
         "14: the waits and stalls come to more than 12 hours"},
        {"twelve hours is not too long",
         head +
             [] {
                 // Exactly twelve hours is accepted, since only going past the limit is refused.
                 std::string t;
                 for (int i = 0; i < 12; ++i) t += "wait 3600000\n";
                 return t;
             }(),
         ""},
        {"a file too large", head + std::string(kLargestScriptBytes, '\n'), "is larger than the game reads (8 MB)"},
        {"escape codes", head + "teleport\x1b[2J\n", "2: unknown command 'teleport\\x1b[2J'"},
        {"escape codes in a quote", head + "\"\x1b]0;x\x07\"\n", "2: a line starts with a command"},
    };
    // The process id in the folder name keeps concurrent runs of this test from writing the same
    // file.
    const auto dir = std::filesystem::temp_directory_path() / ("brisko-replay-check-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case overwrites the same file, so each read sees only its own text.
        const auto path = (dir / "game.bsk").string();
        std::ofstream(path, std::ios::binary) << c.text;
        const ReplayFile f = ReadReplay(path);
        // An empty message marks a good replay: no error, and the text handed back byte for byte.
        if (*c.message == 0) {
            EXPECT_EQ(f.error, "");
            EXPECT_EQ(f.text, c.text);
        } else {
            // rfind from position 0 is a prefix test: every error starts with the path and a
            // colon.
            EXPECT_EQ(f.error.rfind(path + ":", 0), 0u) << f.error;
            EXPECT_NE(f.error.find(c.message), std::string::npos) << f.error.substr(0, 300);
            // The line of five million characters is quoted as only its first few characters, so
            // the message stays within 160 characters past the path.
            EXPECT_LT(f.error.size(), path.size() + 160) << "a short message: " << f.error.substr(0, 300);
            // Control bytes from the file, such as the escape codes, must appear escaped in the
            // message (as \x1b), keeping it on one printable line.
            EXPECT_TRUE(std::none_of(f.error.begin(), f.error.end(),
                                     [](char ch) { return static_cast<unsigned char>(ch) < 0x20; }))
                << "one line, no control characters: " << f.error.substr(0, 300);
            // A refused file hands back no text at all, so nothing of it can be played.
            EXPECT_TRUE(f.text.empty());
        }
    }
    // A missing file gets the same path-first form, with nothing quoted from it.
    const ReplayFile missing = ReadReplay((dir / "none.bsk").string());
    EXPECT_EQ(missing.error, (dir / "none.bsk").string() + ": no such file");
    std::filesystem::remove_all(dir);
}

}  // namespace
