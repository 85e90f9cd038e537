// The scenario-script reader and runner, and the state dump they print.
#include "script/script.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>

#include "forms/headless_host.h"
#include "game/state_dump.h"

namespace {

using namespace brisko::script;

// What a script run printed, with its count of passes and failures.
struct Outcome {
    std::string output;
    Result result;
};

// The script is run under the name t.bsk, so every message this file looks for starts with
// "t.bsk:N:".
Outcome RunScript(const std::string& text) {
    std::ostringstream out;
    Outcome r;
    r.result = RunText("t.bsk", text, out);
    r.output = out.str();
    return r;
}

TEST(ScriptTokens, QuotesEscapesAndComments) {
    struct Case {
        std::string line;
        std::vector<std::string> words;
        std::vector<bool> quoted;
    } cases[] = {
        {"expect txtLevel.Text \" 4\"", {"expect", "txtLevel.Text", " 4"}, {false, false, true}},
        {R"(set lblbiglevel.Caption "say \"hi\" \\ok")",
         {"set", "lblbiglevel.Caption", R"(say "hi" \ok)"},
         {false, false, true}},
        {"  key #27   # Esc pauses", {"key", "#27"}, {false, false}},
        {"# a whole comment", {}, {}},
        {"wait 50 # tail", {"wait", "50"}, {false, false}},
        {"next #", {"next"}, {false}},
        // A '#' inside the line that does not stand alone is part of a word.
        {"key #-1", {"key", "#-1"}, {false, false}},
        {"wait 50 #tail", {"wait", "50", "#tail"}, {false, false, false}},
        {"expect txtScore.Text \"\"", {"expect", "txtScore.Text", ""}, {false, false, true}},
        {"\tticks\t3\r", {"ticks", "3"}, {false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        std::vector<Token> t;
        // Tokenize returns false when the line is good and true on an error, as the bad lines
        // below show.
        ASSERT_FALSE(Tokenize(c.line, t));
        ASSERT_EQ(t.size(), c.words.size());
        for (std::size_t i = 0; i < t.size(); ++i) {
            EXPECT_EQ(t[i].text, c.words[i]);
            EXPECT_EQ(t[i].quoted, c.quoted[i]);
        }
    }
    // An unclosed quote, an escape other than \" or \\, and a quote in the middle of a word are
    // each refused.
    for (const char* bad : {"expect x.Text \"open", "set x.Text \"bad \\n escape\"", "set x.Text ab\"c\""}) {
        std::vector<Token> t;
        EXPECT_TRUE(Tokenize(bad, t)) << bad;
    }
}

// A single character gives its own code, and case matters: p is 112, P is 80. Named keys ignore
// case (space and SPACE are both 32). `#N` takes plain decimal digits only: no sign, no letters,
// and nothing past the 16-bit range such as 99999. A lone `#` is the character itself, 35. A
// quoted word counts only if it is one character.
TEST(ScriptTokens, KeyNames) {
    struct Case {
        Token token;
        std::optional<std::int16_t> code;
    } cases[] = {
        {{"6", false}, 54},
        {{"p", false}, 112},
        {{"P", false}, 80},
        {{"space", false}, 32},
        {{"SPACE", false}, 32},
        {{"esc", false}, 27},
        {{"enter", false}, 13},
        {{"#27", false}, 27},
        {{"#0", false}, 0},
        {{" ", true}, 32},
        {{"#", false}, 35},
        {{"#x1", false}, std::nullopt},
        {{"#-1", false}, std::nullopt},
        {{"#+5", false}, std::nullopt},
        {{"#27x", false}, std::nullopt},
        {{"#99999", false}, std::nullopt},
        {{"left", false}, std::nullopt},
        {{"ab", true}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.token.text);
        EXPECT_EQ(KeyCode(c.token), c.code);
    }
}

// The 7 is the line number given to each parsed line. `key #` reports 0 arguments because the lone
// `#` starts a comment, which takes the argument away.
TEST(ScriptParse, CommandsAndTheirErrors) {
    struct Case {
        const char* line;
        bool ok;
        const char* errorPart;
    } cases[] = {
        {"next", true, ""},
        {"next now", false, "next takes 0 arguments"},
        {"ticks 3", true, ""},
        {"ticks -1", false, "whole number of ticks"},
        {"wait 2.5", false, "whole number of milliseconds"},
        {"wait", false, "wait takes 1 argument"},
        {"key left", false, "unknown key 'left'"},
        {"key #-1", false, "unknown key '#-1'"},
        {"key #", false, "key takes 1 argument, got 0"},
        {"menu", false, "menu takes 1 argument"},
        {"set plat(4).Top 4900", true, ""},
        {"set focus cmdgo", false, "only objects and fields can be set"},
        {"set plat(4).Top", false, "needs one value"},
        {"expect msgbox \"Keys\"", false, "a caption and a text"},
        {"expect msgbox \"Keys\" \"KEYS: ...\"", true, ""},
        {"expect field", false, "missing field name"},
        {"expect brisko 5", false, "expected OBJECT.PROPERTY"},
        {"expect .Top 5", false, "expected OBJECT.PROPERTY"},
        {"print field pose", true, ""},
        {"print field pose 3", false, "nothing after it"},
        {"call", false, "needs a procedure name"},
        {"jump", false, "unknown command 'jump'"},
        {"\"next\"", false, "starts with a command"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        ParsedLine p = ParseLine(c.line, 7);
        EXPECT_EQ(p.command.has_value(), c.ok);
        if (!c.ok) {
            EXPECT_NE(p.error.find(c.errorPart), std::string::npos) << p.error;
        }
    }
    ParsedLine t = ParseLine("ticks 3", 1);
    // A tick is 50 ms, so ticks 3 is stored as 150 ms.
    EXPECT_EQ(t.command->ms, 150);
    // For `set field`, the name keeps its index, as in acorndir(3).
    ParsedLine s = ParseLine("set field acorndir(3) 7", 1);
    EXPECT_EQ(s.command->target, TargetKind::Field);
    EXPECT_EQ(s.command->name, "acorndir(3)");
    // OBJECT.PROPERTY is split at the dot: the name keeps its index and the property comes after.
    ParsedLine m = ParseLine("expect mnuLevel(5).Enabled False", 1);
    EXPECT_EQ(m.command->name, "mnuLevel(5)");
    EXPECT_EQ(m.command->property, "Enabled");
}

TEST(ScriptRun, ExpectationsPassAndFailWithTheirLine) {
    Outcome r = RunScript(
        "# after start-up\n"
        "expect pictitle.Visible True\n"
        "expect focus cmdgo\n"
        "expect brisko.Width 600\n"
        "expect plat(1).Top 6400\n"
        "expect tmrmove.Enabled false\n"
        "expect tmrbunnys.Enabled TRUE\n"
        "expect mnuLevel(1).Enabled True\n"
        "expect mnuLevel(5).Enabled False\n"
        "expect field platmax 10\n"
        "expect field acornframe(6) 1\n"
        "expect txtlives.Text 5\n"
        "\n"
        "expect plat(1).Top 6401\n"
        "expect txtlives.Text \" 5\"\n"
        "expect focus clicker\n"
        "expect field pose 6\n"
        "expect msgbox \"Keys\" \"x\"\n");
    EXPECT_EQ(r.result.passed, 11);
    EXPECT_EQ(r.result.failed, 5);
    EXPECT_NE(r.output.find("t.bsk:14: expected plat(1).Top 6401, got 6400\n"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("t.bsk:15: expected txtlives.Text \" 5\", got \"5\"\n"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("t.bsk:16: expected focus clicker, got cmdgo\n"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("t.bsk:17: expected field pose 6, got 1\n"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("t.bsk:18: expected msgbox \"Keys\" \"x\", got no message box\n"), std::string::npos)
        << r.output;
}

// Holds (the check without a report, for a kept game) weighs every kind of
// check as the runner does, a check it cannot make included.
TEST(ScriptCheck, HoldsWhereTheRunnerCountsAPass) {
    HeadlessDriver d;
    std::ostringstream out;
    Runner runner(d, out, "t.bsk");
    // Each check is run by the runner. Holds must be true exactly when that run left the failure
    // count where it was, bad values and unknown names included.
    const auto weigh = [&](const std::string& text) {
        const ParsedLine l = ParseLine(text, 1);
        ASSERT_TRUE(l.command) << text << ": " << l.error;
        // The count before this check, so only this one line's outcome is compared.
        const int failed = runner.result().failed;
        runner.run(l);
        EXPECT_EQ(Holds(d.game(), d.boxes(), *l.command), runner.result().failed == failed) << text;
    };
    // The hash is taken before any check runs.
    const std::string hash = HashText(brisko::StateHash(d.game()));
    const char* checks[] = {
        "expect pictitle.Visible True", "expect pictitle.Visible False", "expect pictitle.Visible 12",
        "expect brisko.Width 600",      "expect brisko.Width 600.5",     "expect brisko.Width many",
        "expect txtlives.Text 5",       "expect txtlives.Text \" 5\"",   "expect field platmax 10",
        "expect field platmax 11",      "expect field platmax 99999",    "expect field nosuch 1",
        "expect nosuch.Top 1",          "expect focus cmdgo",            "expect focus clicker",
        "expect msgbox \"Keys\" \"x\"",
    };
    for (const char* c : checks) weigh(c);
    weigh("expect hash " + hash);
    // The same hash in capitals, which the parser also accepts.
    std::string upper = hash;
    for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    weigh("expect hash " + upper);
    weigh("expect hash 0123456789abcdef");
    // The Credits menu shows a box, so the msgbox checks after it are weighed against a real box:
    // once with wrong text, once with its own caption and text. QuoteText quotes them so they
    // parse back.
    d.menu(*d.game().scene.findMenu("mnuCredits"));
    ASSERT_FALSE(d.boxes().empty());
    weigh("expect msgbox \"Credits\" \"nothing\"");
    weigh("expect msgbox " + QuoteText(d.boxes().back().first) + " " + QuoteText(d.boxes().back().second));
    // Both passes and failures occurred, so Holds was compared on both sides.
    EXPECT_GT(runner.result().passed, 5);
    EXPECT_GT(runner.result().failed, 5);
}

// Only the five expect lines count as passes. Set and print add to neither count. A fractional Top
// (4950.5) is kept as set. Captions are printed in quotes.
TEST(ScriptRun, SetChangesWhatExpectAndDumpSee) {
    Outcome r = RunScript(
        "set plat(4).Top 4950.5\n"
        "expect plat(4).Top 4950.5\n"
        "set field acorndir(3) 7\n"
        "expect field acorndir(3) 7\n"
        "set lblbiglevel.Caption \"LEVEL  2\"\n"
        "expect lblbiglevel.Caption \"LEVEL  2\"\n"
        "set tmrmove.Enabled True\n"
        "expect tmrmove.Enabled True\n"
        "set mnuLevel(7).Enabled True\n"
        "expect mnuLevel(7).Enabled True\n"
        "set frmBrisko.Width 12000\n"
        "print frmBrisko.Width\n"
        "print field acorndir(3)\n"
        "print mnuLevel(7).Caption\n");
    EXPECT_EQ(r.result.failed, 0) << r.output;
    EXPECT_EQ(r.result.passed, 5);
    EXPECT_NE(r.output.find("t.bsk:12: frmBrisko.Width = 12000\n"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("t.bsk:13: field acorndir(3) = 7\n"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("t.bsk:14: mnuLevel(7).Caption = \"7\"\n"), std::string::npos) << r.output;
}

TEST(ScriptRun, BadLinesAreReportedAndCountedNeverFatal) {
    Outcome r = RunScript(
        "expect plat(11).Top 0\n"           // 1 no such member
        "expect plat(4).Colour 0\n"         // 2 no such property
        "set field nothing 3\n"             // 3 no such field
        "set field pose 40000\n"            // 4 out of range
        "call Fly\n"                        // 5 no such procedure
        "call movebrisko 3\n"               // 6 argument count
        "call movebrisko 3 fifty\n"         // 7 argument type
        "call moveacorns 9 1 0\n"           // 8 no acorn 9
        "menu mnuNothing\n"                 // 9 no such menu item
        "set tmrmove.Interval 10\n"         // 10 read-only
        "expect pictitle.Visible yes\n"     // 11 not a boolean
        "expect brisko.Left left\n"         // 12 not a number
        "frobnicate\n"                      // 13 unknown command
        "expect pictitle.Visible True\n");  // still runs
    EXPECT_EQ(r.result.failed, 13) << r.output;
    EXPECT_EQ(r.result.passed, 1);
    // Every one of the 13 lines has its own "error:" message, each under its own line number.
    for (int line = 1; line <= 13; ++line)
        EXPECT_NE(r.output.find("t.bsk:" + std::to_string(line) + ": error: "), std::string::npos)
            << "line " << line << "\n"
            << r.output;
    EXPECT_NE(r.output.find("unknown object 'plat(11)'"), std::string::npos) << r.output;
}

// With the button hidden, `next` is one failure and the run goes on. The clock is wait 120 plus
// two 50 ms ticks: 220.
TEST(ScriptRun, NextNeedsTheButtonAndWaitRunsTheClock) {
    Outcome r = RunScript(
        "set cmdgo.Visible False\n"
        "next\n"
        "wait 120\n"
        "ticks 2\n"
        "dump\n");
    EXPECT_EQ(r.result.failed, 1);
    EXPECT_NE(r.output.find("t.bsk:2: the NEXT button is not shown"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("clock 220\n"), std::string::npos) << r.output;
}

// The comment line becomes no line to run, so the first kept line carries line number 2. The \r\n
// ending reads like \n. The `bogus` line is kept with its error, so it is counted as a failure
// when run.
TEST(ScriptFile, IsReadWholeAndAMissingOneIsOneFailure) {
    const std::string path = ::testing::TempDir() + "brisko_script_test.bsk";
    {
        std::ofstream out(path, std::ios::binary);
        out << "# a comment\nexpect field pose 1\r\nexpect focus cmdgo\nbogus\n";
    }
    const auto lines = ReadScript(path);
    ASSERT_TRUE(lines);
    ASSERT_EQ(lines->size(), 3u) << "the comment is no line to run";
    EXPECT_EQ((*lines)[0].line, 2);
    EXPECT_FALSE((*lines)[2].error.empty());

    std::ostringstream out;
    std::optional<std::uint64_t> hash;
    // Two expects pass and `bogus` fails. The hash handed back matches a fresh game, so these
    // lines left the state as it was.
    const Result r = RunFile(path, out, &hash);
    EXPECT_EQ(r.passed, 2);
    EXPECT_EQ(r.failed, 1) << out.str();
    ASSERT_TRUE(hash);
    EXPECT_EQ(*hash, brisko::StateHash(HeadlessDriver().game())) << "the lines played change nothing";
    // The file is removed, so the second half reads a path that no longer exists.
    std::remove(path.c_str());

    std::ostringstream missing;
    hash.reset();
    // A missing file gives an empty optional from ReadScript; RunFile counts it as one failure,
    // leaves the hash unset and prints one line.
    EXPECT_FALSE(ReadScript(path));
    const Result m = RunFile(path, missing, &hash);
    EXPECT_EQ(m.failed, 1);
    EXPECT_EQ(m.passed, 0);
    EXPECT_FALSE(hash);
    EXPECT_EQ(missing.str(), "error: " + path + ": no such file\n");
}

// A long run shows boxes without end: the host keeps the last few and a
// count, and `expect msgbox` looks at the last.
TEST(ScriptRun, TheHostKeepsTheLastBoxesAndCountsThemAll) {
    // Of the 40 boxes, only the last kBoxesKept are kept, oldest first, while boxCount counts them
    // all.
    forms::HeadlessHost host;
    for (int i = 0; i < 40; ++i) host.MsgBox("box " + std::to_string(i), "text");
    EXPECT_EQ(host.boxCount, 40);
    ASSERT_EQ(host.boxes.size(), forms::kBoxesKept);
    EXPECT_EQ(host.boxes.front().first, "box " + std::to_string(40 - forms::kBoxesKept));
    EXPECT_EQ(host.boxes.back().first, "box 39");

    std::string script;
    for (int i = 0; i < 30; ++i) script += "menu mnuKeys\n";
    script += "menu mnuCredits\nexpect msgbox \"Credits\" \"nothing\"\n";
    const Outcome r = RunScript(script);
    EXPECT_EQ(r.result.failed, 1);
    EXPECT_NE(r.output.find("t.bsk:32: expected msgbox \"Credits\" \"nothing\", got \"Credits\" \""), std::string::npos)
        << r.output;
}

// A called function prints its name and the value it returned.
TEST(ScriptRun, FunctionsPrintTheirResult) {
    Outcome r = RunScript("call acornready 0\n");
    EXPECT_EQ(r.result.failed, 0) << r.output;
    EXPECT_NE(r.output.find("t.bsk:1: acornready = 1\n"), std::string::npos) << r.output;
}

// The button's click and the clicker's key handler are swapped for recorders, so a key's delivery
// is seen without any game logic running.
struct Keys : ::testing::Test {
    forms::HeadlessHost host;
    brisko::frmBrisko f{host};
    int clicks = 0;
    std::vector<std::int16_t> typed;
    void SetUp() override {
        f.cmdgo.onClick = [this] { ++clicks; };
        f.clicker.onKeyPress = [this](std::int16_t k) { typed.push_back(k); };
    }
};

// With the button focused, two of the five keys click it and none reaches the clicker. With the
// clicker focused, all three keys reach it in order. With no focus, the key goes nowhere.
TEST_F(Keys, FocusDecidesWhoGetsTheKey) {
    f.scene.setFocus(&f.cmdgo);
    using namespace brisko::key;
    for (std::int16_t k : {kRight, kEsc, kPause, kThrow, kEnter}) DeliverKey(f, k);
    EXPECT_EQ(clicks, 2) << "only space and enter press the button";
    EXPECT_TRUE(typed.empty());

    f.scene.setFocus(&f.clicker);
    for (std::int16_t k : {kRight, kThrow, kEnter}) DeliverKey(f, k);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(typed, (std::vector<std::int16_t>{kRight, kThrow, kEnter}));

    f.scene.setFocus(nullptr);
    DeliverKey(f, kRight);
    EXPECT_EQ(typed.size(), 3u);

    // PressNext clicks the button whatever has the focus, and gives the button the focus.
    PressNext(f);
    EXPECT_EQ(clicks, 3);
    EXPECT_EQ(f.scene.focus(), &f.cmdgo) << "a click gives the button the focus";
}

// Two fresh games give the same hash. Each change below is applied on top of the last and compared
// with the hash just before it, so every kind of state is shown to move the hash on its own.
TEST(StateDump, CoversTheWholeStateAndItsHashFollowsIt) {
    HeadlessDriver a, b;
    const std::string dump = brisko::StateDump(a.game());
    for (const char* part :
         {"clock 0\n", "focus cmdgo\n", "window 9000 8700\n", "object plat(1) 0 6400 9200 1900 shown\n",
          "object pictitle 0 0 9000 9000 shown\n", "field acornframe(6) 1\n", "field switchmax 3\n",
          "timer tmrbunnys on due 50 interval 50\n", "menu mnuLevel(2) disabled\n", "caption \"NEXT...\"",
          "object txtlives "})
        EXPECT_NE(dump.find(part), std::string::npos) << part << "\n" << dump;
    EXPECT_EQ(brisko::StateHash(a.game()), brisko::StateHash(b.game()));

    // Every kind of state moves the hash.
    std::vector<std::function<void(brisko::frmBrisko&)>> changes = {
        [](auto& f) { f.plat[7].Left = f.plat[7].Left + 1; },
        [](auto& f) { f.acorn[3].Visible = !f.acorn[3].Visible; },
        [](auto& f) { f.lblbiglevel.Caption = "LEVEL  9"; },
        [](auto& f) { f.txtScore.Text = "1"; },
        [](auto& f) { f.acorndir[6] = 3; },
        [](auto& f) { f.tmrdelay.setEnabled(false); },
        [](auto& f) { f.mnuLevel[11].setEnabled(true); },
        [](auto& f) { f.scene.setFocus(nullptr); },
        [](auto& f) { f.clock.advanceBy(1); },
        [](auto& f) { f.Height = 1; },
    };
    std::uint64_t before = brisko::StateHash(b.game());
    for (std::size_t i = 0; i < changes.size(); ++i) {
        SCOPED_TRACE(i);
        changes[i](b.game());
        const std::uint64_t after = brisko::StateHash(b.game());
        EXPECT_NE(after, before);
        before = after;
    }
    // The empty string hashes to the standard FNV-1a 64-bit offset basis.
    EXPECT_EQ(brisko::Fnv1a64(""), 0xcbf29ce484222325ULL);
    EXPECT_EQ(brisko::Fnv1a64("a"), 0xaf63dc4c8601ec8cULL);
}

// `find` gives a pointer to an entry's value, or null when the entry is missing. `firstDifference`
// is empty when nothing differs; otherwise it gives the first differing entry, in dump order, as
// "key: old -> new". `forget` drops an entry from later comparisons.
TEST(StatePicture, NamesTheFirstEntryThatDiffers) {
    HeadlessDriver d;
    brisko::frmBrisko& f = d.game();
    const brisko::StatePicture before(f);
    ASSERT_NE(before.find("object brisko"), nullptr);
    EXPECT_EQ(*before.find("clock"), "0");
    EXPECT_EQ(*before.find("field pose"), "1");
    EXPECT_EQ(before.firstDifference(brisko::StatePicture(f)), "");

    f.pose = brisko::kDead;
    f.txtScore.Text = "10";
    // A copy, so forgetting entries leaves `before` untouched.
    brisko::StatePicture pose(before);
    const std::string first = pose.firstDifference(brisko::StatePicture(f));
    EXPECT_EQ(first.rfind("object txtScore: ", 0), 0u) << "objects come before fields in the dump: " << first;
    EXPECT_TRUE(first.ends_with(" -> " + *brisko::StatePicture(f).find("object txtScore"))) << first;
    pose.forget("object txtScore");
    EXPECT_EQ(pose.firstDifference(brisko::StatePicture(f)), "field pose: 1 -> 6");
    pose.forget("field pose");
    EXPECT_EQ(pose.firstDifference(brisko::StatePicture(f)), "");
    // Against a picture holding only the clock, the next entry in dump order, focus, is the first
    // to be reported, as gone.
    EXPECT_EQ(before.firstDifference(brisko::StatePicture("clock 0\n")), "focus: gone");
}

// With every timer off except tmrmove, and tmrmove given no handler, moving the clock changes
// nothing but time. The timeless dump writes a timer's due time relative to the clock (+25), so
// the two games differ only in the moment.
TEST(StatePicture, TheTimelessDumpLeavesOutOnlyTheMoment) {
    HeadlessDriver a, b;
    for (brisko::frmBrisko* f : {&a.game(), &b.game()}) {
        for (forms::Timer* t : f->clock.timers()) t->setEnabled(false);
        f->tmrmove.setEnabled(true);
        f->tmrmove.onTimer = nullptr;
    }
    b.game().clock.advanceBy(125);  // tmrmove's due lies 25 ahead in both
    a.game().clock.advanceBy(25);
    EXPECT_NE(brisko::StateDump(a.game()), brisko::StateDump(b.game()));
    EXPECT_EQ(brisko::TimelessDump(a.game()), brisko::TimelessDump(b.game()));
    EXPECT_NE(
        brisko::TimelessDump(a.game()).find("timer tmrmove on due +25 interval 50\ntimer tmracorns off interval 25\n"),
        std::string::npos);
    // A change that is not the moment still shows in the timeless dump.
    b.game().brisko.Left = b.game().brisko.Left + 15;
    EXPECT_NE(brisko::TimelessDump(a.game()), brisko::TimelessDump(b.game()));
}

}  // namespace
