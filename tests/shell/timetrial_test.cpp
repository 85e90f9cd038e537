// The level timer and the best times.
#include "shell/timetrial.h"

#include <gtest/gtest.h>

#include <map>
#include <tuple>

#include "game/readout.h"
#include "playing.h"
#include "shell/keep.h"
#include "shell/rewind.h"

namespace brisko::shell {
namespace {

using testing::Face;

// The whole game with a second more after each goal: the goal falls inside
// a move of the clock, not at its end.
const std::string& WholeGameText() {
    static const std::string text = [] {
        std::istringstream in(testing::SourceText("replays/whole_game.bsk"));
        std::vector<std::string> out;
        for (std::string l; std::getline(in, l);) {
            if (l.rfind("expect txtLevel.Text", 0) == 0 && !out.empty() && out.back().rfind("ticks ", 0) == 0)
                out.back() = "ticks " + std::to_string(std::stoi(out.back().substr(6)) + 20);
            out.push_back(l);
        }
        std::string t = std::string("format ") + script::kReplayFormat + " 1\n";
        for (const std::string& l : out) t += l + "\n";
        return t;
    }();
    return text;
}

// The level's times in the whole game, found the slow way: the clock moved
// a millisecond at a time, a level's start is the NEXT after which Brisko's
// timer runs, its goal the millisecond the level read-out goes up.
std::vector<LevelTime> TimesTheSlowWay() {
    const auto lines = script::ParseScript(WholeGameText());
    script::HeadlessDriver d;
    std::ostringstream out;
    script::Runner r(d, out, "whole_game");
    frmBrisko& g = d.game();
    std::vector<LevelTime> times;
    std::int64_t start = -1;
    const auto level = [&g] { return ToInt16(ReadStrictOr(g.txtLevel.Text, 0)); };
    for (const script::ParsedLine& l : lines) {
        const int before = level();
        if (l.command->op != script::Op::Wait) {
            r.run(l);
            if (l.command->op == script::Op::Next && g.tmrmove.Enabled()) start = g.clock.now();
            continue;
        }
        for (std::int64_t ms = 0; ms < l.command->ms; ++ms) {
            g.clock.advanceBy(1);
            if (start >= 0 && level() == before + 1) {
                times.push_back({before, g.clock.now() - start});
                start = -1;
            }
        }
    }
    return times;
}

std::string WholeGameKept() { return KeptGame{WholeGameText(), testing::HashAfter(WholeGameText())}.text(); }

TEST(LevelTimer, EveryLevelOfTheWholeGameTakesTheGameTimeFromItsStartToItsGoal) {
    const std::vector<LevelTime> expected = TimesTheSlowWay();
    ASSERT_EQ(expected.size(), 12u);

    forms::HeadlessHost host;
    Session session(host);
    session.start();
    LevelTimer timer(session);
    std::vector<LevelTime> told;
    std::vector<std::int64_t> won;
    std::vector<GameEnd> ends;
    timer.onLevelDone = [&](const LevelTime& t) { told.push_back(t); };
    timer.onGameWon = [&](std::int64_t ms) { won.push_back(ms); };
    timer.onGameEnd = [&](const GameEnd& e) { ends.push_back(e); };
    // Played at full speed: the clock moves many ticks at once.
    ASSERT_EQ(BringBack(session, WholeGameKept()), std::nullopt);

    EXPECT_EQ(told, expected);
    EXPECT_EQ(timer.clock().finished(), expected);
    std::int64_t sum = 0;
    for (const LevelTime& t : expected) sum += t.ms;
    // No life lost and no pause: the whole game is its levels.
    EXPECT_EQ(won, std::vector<std::int64_t>{sum});
    EXPECT_EQ(timer.clock().wholeGame(), sum);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_TRUE(ends[0].won);
    EXPECT_EQ(ends[0].score, 75135);
    EXPECT_EQ(ends[0].level, 12);
    EXPECT_EQ(ends[0].playedMs, sum);

    // The replay as it is, each goal at the end of a move: the same times.
    forms::HeadlessHost host2;
    Session asItIs(host2);
    asItIs.start();
    LevelTimer timer2(asItIs);
    const std::string text = testing::ReplayText(testing::WholeGame(), testing::WholeGame().size());
    ASSERT_EQ(BringBack(asItIs, KeptGame{text, testing::HashAfter(text)}.text()), std::nullopt);
    EXPECT_EQ(timer2.clock().finished(), expected);
}

// Level 1 with a pause and a life lost, the timer noted at every wake.
struct Timed : ::testing::Test {
    Face face;
    Rewind rewind{face.session};
    LevelTimer timer{face.session};
    std::map<std::int64_t, std::tuple<std::optional<int>, std::int64_t, std::int64_t>> seen;
    int done = 0;

    void SetUp() override {
        timer.onLevelDone = [this](const LevelTime&) { ++done; };
        face.afterEach = [this] { seen[face.now()] = {timer.level(), timer.time(), timer.gameTime()}; };
        face.next();
        face.next();
    }
};

TEST_F(Timed, APauseStopsTheTimeALifeLostStartsTheLevelAgainAndARewindTakesItBack) {
    EXPECT_EQ(timer.level(), 1);
    face.wait(1000);
    EXPECT_EQ(timer.time(), 1000);
    face.key(key::kEsc);
    face.wait(2000);
    EXPECT_EQ(timer.time(), 1000);
    EXPECT_EQ(timer.level(), 1);
    face.key(key::kEsc);
    face.wait(500);
    EXPECT_EQ(timer.time(), 1500);

    face.session.chooseMenu("mnuDie");
    face.wait(4000);  // the death countdown, then the interlude
    ASSERT_TRUE(face.game().cmdgo.Visible);
    EXPECT_EQ(timer.level(), std::nullopt);
    EXPECT_EQ(timer.time(), 0);
    const std::int64_t played = timer.gameTime();
    EXPECT_GT(played, 1500 + 2000);  // the countdown runs in play
    face.wait(1000);
    EXPECT_EQ(timer.gameTime(), played);
    face.next();
    face.wait(200);
    EXPECT_EQ(timer.level(), 1);
    EXPECT_EQ(timer.time(), 200);
    EXPECT_EQ(timer.gameTime(), played + 200);
    EXPECT_EQ(done, 0);

    // Back through all of it: at each moment the timer is as it was.
    face.afterEach = nullptr;
    int checked = 0;
    while (rewind.canStepBack()) {
        const auto at = rewind.stepBack(25);
        ASSERT_TRUE(at);
        const auto it = seen.find(*at);
        if (it == seen.end()) continue;
        ASSERT_EQ(std::make_tuple(timer.level(), timer.time(), timer.gameTime()), it->second) << "at " << *at;
        ++checked;
    }
    EXPECT_GT(checked, 150);
}

TEST_F(Timed, TheLastLifeLostEndsTheGameOnce) {
    std::vector<GameEnd> ends;
    timer.onGameEnd = [&](const GameEnd& e) { ends.push_back(e); };
    for (int life = 0; life < 5; ++life) {
        face.wait(100);
        face.session.chooseMenu("mnuDie");
        face.wait(4000);
        if (life < 4) face.next();
    }
    ASSERT_TRUE(face.game().gameover.Visible);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_FALSE(ends[0].won);
    EXPECT_EQ(ends[0].level, 1);
    // Five lives, each 100 ms and the death countdown in play.
    EXPECT_GT(ends[0].playedMs, 5 * (100 + 2000));
    EXPECT_EQ(ends[0].playedMs % 50, 0);
    EXPECT_EQ(timer.gameTime(), 0);  // no game under way
    face.next();  // game over: a new game, the title card
    face.next();
    face.next();
    EXPECT_EQ(timer.level(), 1);
    EXPECT_EQ(ends.size(), 1u);
}

TEST(TimeText, ToTheHundredthCutNotRounded) {
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "0.00"},          {9, "0.00"},          {12'349, "12.34"},       {59'999, "59.99"},
        {60'000, "1:00.00"},  {62'350, "1:02.35"},  {3'723'400, "1:02:03.40"}, {-5, "0.00"},
    };
    for (const auto& [ms, text] : cases) EXPECT_EQ(TimeText(ms), text) << ms;
}

TEST(BestTimes, OnlyABetterTimeIsANewBestAndTheTableReadsBack) {
    BestTimes b;
    EXPECT_TRUE(b.offerLevel(3, 12'350));
    EXPECT_FALSE(b.offerLevel(3, 12'350));  // a tie
    EXPECT_FALSE(b.offerLevel(3, 13'000));
    EXPECT_TRUE(b.offerLevel(3, 12'000));
    EXPECT_FALSE(b.offerLevel(13, 1000));
    EXPECT_FALSE(b.offerLevel(1, 0));
    EXPECT_TRUE(b.offerGame(612'400));
    EXPECT_EQ(b.level(3), 12'000);
    EXPECT_EQ(b.level(4), std::nullopt);

    std::string message;
    EXPECT_EQ(BestTimes::Read(b.text(), &message), b);
    EXPECT_EQ(message, "");
    EXPECT_EQ(b.text(), "brisko-times 1\nlevel 3 12000\ngame 612400\n");
}

TEST(BestTimes, ATextThatIsNotATableGivesNoTimesAndOneMessage) {
    const char* broken[] = {
        "",
        "level 3 1000\n",                                // no header
        "brisko-times 2\nlevel 3 1000\n",                // a later table
        "brisko-times 1\nlevel 3 1000\nlevel 3 900\n",   // a level twice
        "brisko-times 1\nlevel 13 1000\n",               // no such level
        "brisko-times 1\nlevel 3 -1000\n",               // out of range
        "brisko-times 1\nlevel 3 1000x\n",               // not a number
        "brisko-times 1\ngame 1000\ngame 900\n",         // the game twice
        "brisko-times 1\nlevel 3\n",                     // cut short
        "brisko-times 1\nbest 3 1000\n",                 // not a time
    };
    for (const char* text : broken) {
        std::string message;
        EXPECT_EQ(BestTimes::Read(text, &message), BestTimes()) << text;
        EXPECT_NE(message, "") << text;
    }
    std::string message;
    EXPECT_EQ(BestTimes::Read(std::string(BestTimes::kLongestText + 1, '\n'), &message), BestTimes());
    EXPECT_NE(message, "");
}

}  // namespace
}  // namespace brisko::shell
