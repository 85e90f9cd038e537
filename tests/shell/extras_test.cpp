// The extras around a session, as a face drives them: the rewind held down,
// a game kept on leaving and continued at the next start, the best times,
// the ghost and the best scores kept between runs.
#include "shell/extras.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "game/state_dump.h"
#include "playing.h"
#include "shell/keep.h"

namespace brisko::shell {
namespace {

using testing::Face;
using testing::WholeGame;

// What the face keeps: texts by name, and the ones put aside. A name in
// `full` cannot be written, as on a full disk.
struct Store {
    std::map<std::string, std::string> texts;
    std::vector<std::string> aside;
    // Names in full refuse writes and keep any text already stored under them.
    std::set<std::string> full;
    // Four callbacks over this store: read, write, remove and put aside. They capture this, so the
    // Keeper must not outlive the Store.
    Keeper keeper() {
        // The second argument of a read is unused here; a missing name reads as nullopt.
        return {[this](const std::string& name, std::string*) -> std::optional<std::string> {
                    const auto it = texts.find(name);
                    return it == texts.end() ? std::nullopt : std::optional(it->second);
                },
                [this](const std::string& name, const std::string& text) {
                    if (full.count(name)) return std::string("cannot be written: No space left on device");
                    texts[name] = text;
                    // An empty text means the write succeeded; any other text is the reason it
                    // failed, which the messages quote.
                    return std::string();
                },
                [this](const std::string& name) { texts.erase(name); },
                [this](const std::string& name) {
                    // Only a name that held a text is recorded as put aside; the result is true
                    // either way.
                    if (texts.count(name)) aside.push_back(name);
                    texts.erase(name);
                    return true;
                }};
    }
};

// A Face with Extras over a Store, collecting in told every message Extras gives.
struct Player {
    Store& store;
    Face face;
    std::vector<std::string> told;
    // Extras is declared after face and told, so both exist when it is built. The clock always
    // gives one fixed text, so a best score's date can be checked.
    Extras extras{face.session, store.keeper(), [] { return std::string("2026-12-14 05:00"); },
                  [this](const std::string& m) { told.push_back(m); }};
    // Every Player runs with the level timer on; the ghost is shown only when asked for.
    explicit Player(Store& s, bool ghost = false) : store(s) {
        SettingValues v;
        v.setNumber("levelTimer", 1);
        v.setNumber("ghost", ghost);
        extras.applySettings(v);
    }
    // The rewind is held as key id 9 with kRewindCode and let go under the same id.
    void holdRewind(bool on) {
        if (on)
            face.session.pressKey(9, kRewindCode, false);
        else
            face.session.releaseKey(9, false);
    }
    // Held for `wallMs` of wall time, woken every frame as a face does.
    void rewindFor(std::int64_t wallMs) {
        holdRewind(true);
        // Advances the wall clock one rewind frame at a time and wakes Extras each time, rounding
        // wallMs up to whole frames.
        for (std::int64_t t = 0; t < wallMs; t += Extras::kRewindFrameMs) {
            face.wall += Extras::kRewindFrameMs;
            extras.wake({});
        }
        holdRewind(false);
    }
};

TEST(Extras, HeldTheRewindStepsBackAtTwiceWallSpeedOnlyInPlayAndOnlyWhenOn) {
    Store store;
    Player p(store);
    p.holdRewind(true);
    EXPECT_FALSE(p.extras.rewinding()) << "the title card is no moment to rewind";
    p.holdRewind(false);

    p.face.play(WholeGame(), 0, testing::LevelStart(2) + 60);
    ASSERT_TRUE(p.face.session.inPlay());
    const std::int64_t from = p.face.now();
    p.holdRewind(true);
    ASSERT_TRUE(p.extras.rewinding());
    EXPECT_TRUE(p.face.session.timeHeld());
    // Extras plans its next wake one rewind frame ahead.
    EXPECT_EQ(p.extras.plan({})->in, Extras::kRewindFrameMs);
    p.face.wall += 400;
    p.extras.wake({});
    // 400 ms of wall time takes the game back 800 ms, twice wall speed.
    EXPECT_EQ(p.face.now(), from - 800);
    // A release flagged as repeat does not end the rewind.
    p.face.session.releaseKey(9, true);  // the keyboard's own repeat
    EXPECT_TRUE(p.extras.rewinding());
    p.holdRewind(false);
    EXPECT_FALSE(p.face.session.timeHeld());
    p.face.wait(500);
    // 500 ms played forward from 800 ms back leaves the game 300 ms behind where the rewind began.
    EXPECT_EQ(p.face.now(), from - 300) << "played on from the moment reached";

    SettingValues off;
    off.setNumber("rewind", 0);
    p.extras.applySettings(off);
    p.holdRewind(true);
    EXPECT_FALSE(p.extras.rewinding());
}

// The game kept when the player leaves in the middle of level 5, after a
// rewind and other keys played from there.
struct KeptInLevel5 : ::testing::Test {
    // Leaving mid-level keeps the game. The rewind then takes a second of wall time, two of game
    // time, off the timeline. After that, '6' is pressed and the game is left again, and hash is
    // the game's state at that last leaving.
    Store store;
    std::uint64_t hash = 0;
    void SetUp() override {
        Player p(store);
        p.face.play(WholeGame(), 0, testing::LevelStart(5) + 200);
        p.extras.leaving();  // the page hidden; the player comes back
        p.rewindFor(1000);
        p.face.key('6');
        p.face.wait(700);
        // The fixture relies on a game still under way when it is left.
        ASSERT_TRUE(GameUnderWay(p.face.game()));
        hash = StateHash(p.face.game());
        p.extras.leaving();
    }
};

TEST_F(KeptInLevel5, TheKeptGamePlaysToItsHashAndContinuesAsItWas) {
    ASSERT_TRUE(store.texts.count(Extras::kKeptName));
    // The recording holds the timeline played: the rewound second is not in it.
    EXPECT_EQ(testing::HashAfter(store.texts[Extras::kKeptName]), hash);

    Player next(store);
    next.extras.offerLevels({2, 3});
    EXPECT_TRUE(next.extras.canContinue());
    EXPECT_TRUE(next.extras.continueLine());
    // continueGame gives nullopt when the game came back, and a message when it did not.
    EXPECT_EQ(next.extras.continueGame(), std::nullopt);
    EXPECT_EQ(StateHash(next.face.game()), hash);
    // A kept game is taken up once; after that, nothing is offered to continue.
    EXPECT_FALSE(next.extras.canContinue());
    EXPECT_TRUE(next.told.empty());
}

TEST_F(KeptInLevel5, ATamperedKeptGameIsRefusedOnceAndPutAside) {
    std::string& text = store.texts[Extras::kKeptName];
    const auto at = text.rfind("key 6");
    ASSERT_NE(at, std::string::npos);
    // The last key 6 becomes key 4, so the recording differs from what was played.
    text.replace(at, 5, "key 4");

    Player next(store);
    next.extras.offerLevels({2, 3});
    const auto message = next.extras.continueGame();
    ASSERT_TRUE(message);
    EXPECT_NE(message->find("could not be brought back"), std::string::npos);
    // The refused text is put aside once, under its own name.
    EXPECT_EQ(store.aside, std::vector<std::string>{Extras::kKeptName});
    EXPECT_TRUE(next.face.game().pictitle.Visible) << "the game stays at start-up";
    EXPECT_FALSE(next.extras.canContinue());
    // A new game: the levels reached come with the first input.
    next.face.next();
    // The new game's levels are level 1 with those offered before, given on its first input.
    EXPECT_EQ(next.face.session.levelsOffered(), (std::set<int>{1, 2, 3}));
}

// A new game from the title card given up life after life.
void PlayToGameOver(Player& p) {
    // Passes the title card and the level's interlude, then gives up a life each round. A round is
    // a second of play, Die from the menu, four seconds for the card, and a step past it unless
    // the game is over.
    p.face.next();
    p.face.next();
    // Eight rounds bound the loop; the assertion below fails if they were not enough.
    for (int i = 0; i < 8 && !p.face.game().gameover.Visible; ++i) {
        p.face.wait(1000);
        p.face.session.chooseMenu("mnuDie");
        p.face.wait(4000);
        if (!p.face.game().gameover.Visible) p.face.next();
    }
    ASSERT_TRUE(p.face.game().gameover.Visible);
}

TEST(Extras, ANewGameLeftAtGameOverKeepsNothingAndEntersTheBestScores) {
    Store store;
    // A kept text with only a header, never taken up in this run.
    store.texts[Extras::kKeptName] = "format brisko-replay 1\n";
    {
        Player p(store);
        PlayToGameOver(p);  // a new game, not the kept one
        ASSERT_EQ(p.extras.bestScores().entries().size(), 1u);
        EXPECT_EQ(p.extras.bestScores().entries()[0].date, "2026-12-14 05:00");
        EXPECT_NE(p.extras.scoresText().find("level  1"), std::string::npos) << p.extras.scoresText();
        p.extras.leaving();
    }
    // Playing a new game and leaving at game over leaves the older kept text where it was.
    EXPECT_EQ(store.texts.count(Extras::kKeptName), 1u) << "a kept game never taken up waits";
    Player again(store);
    // The best score is read back from the store by the next Player.
    EXPECT_EQ(again.extras.bestScores().entries().size(), 1u);
}

// Levels 1 and 2 played to their goals: their best times and runs kept.
struct TwoLevelsPlayed : ::testing::Test {
    Store store;
    void SetUp() override {
        Player p(store);
        // Plays up to one step before level 3 starts, so levels 1 and 2 are done and level 3 not
        // begun.
        p.face.play(WholeGame(), 0, testing::LevelStart(3) - 1);
        ASSERT_TRUE(p.extras.newsLine());
        EXPECT_NE(p.extras.newsLine()->text.find("level 2"), std::string::npos);
        p.extras.leaving();
    }
};

TEST_F(TwoLevelsPlayed, BestTimesAndRunsAreKeptAcrossARestart) {
    const BestTimes times = BestTimes::Read(store.texts[Extras::kTimesName]);
    // Only levels played to their goal have a best time.
    ASSERT_TRUE(times.level(1) && times.level(2));
    EXPECT_FALSE(times.level(3));
    Player again(store);
    EXPECT_EQ(again.extras.bestTimes(), times);
    // Each level's kept run is accepted as a ghost for that level.
    for (int level : {1, 2}) EXPECT_TRUE(Ghost::FromRun(store.texts[Extras::GhostName(level)], level)) << level;

    // The timer shows the level's time, to the hundredth.
    again.face.play(WholeGame(), 0, testing::LevelStart(1) + 1);
    ASSERT_TRUE(again.extras.timerLine());
    EXPECT_EQ(again.extras.timerLine()->text, "TIME " + TimeText(again.extras.timer().time()));
}

TEST_F(TwoLevelsPlayed, TheGhostRacesThePlayerAndNeverTouchesTheGame) {
    Player with(store, true), without(store, false);
    // Both players give the same inputs, up to 80 steps into level 2.
    const std::size_t end = testing::LevelStart(2) + 80;
    bool seen = false;
    // afterEach notes whether a ghost was ever shown while playing.
    with.face.afterEach = [&] { seen = seen || with.extras.ghost().has_value(); };
    with.face.play(WholeGame(), 0, end);
    without.face.play(WholeGame(), 0, end);
    EXPECT_TRUE(seen);
    // The ghost is shown beside the game only: both states end equal.
    EXPECT_EQ(StateHash(with.face.game()), StateHash(without.face.game()));
    EXPECT_FALSE(without.extras.ghost());
}

// Continue after Continue: each round brings back the game as it was left,
// then plays on and leaves it another way. File > Exit is the way the
// player left, never a line of the game kept.
TEST(Extras, AGameContinuedAndLeftAgainByAnyWayComesBackEachTime) {
    Store store;
    // played counts the steps of WholeGame given so far, across every Player.
    std::size_t played = testing::LevelStart(2) + 30;
    std::uint64_t hash = 0;
    {
        Player first(store);
        first.face.play(WholeGame(), 0, played);
        hash = StateHash(first.face.game());
        first.face.session.chooseMenu("mnuExit");
        ASSERT_TRUE(first.face.session.quit());
    }
    enum class Way { Exit, Closed, HiddenThenExit };
    // Each way is tried at least once. Each round's leaving is tested by the next round's
    // continue, and the last by the Player after the loop.
    const Way ways[] = {Way::Closed, Way::Exit, Way::HiddenThenExit, Way::Exit, Way::Closed, Way::Exit};
    for (std::size_t round = 0; round < std::size(ways); ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::string& kept = store.texts[Extras::kKeptName];
        EXPECT_EQ(kept.find("menu mnuExit"), std::string::npos) << "File > Exit is no part of the game kept";
        EXPECT_EQ(testing::HashAfter(kept), hash) << "the kept game plays to its end";
        Player p(store);
        ASSERT_EQ(p.extras.continueGame(), std::nullopt);
        ASSERT_EQ(StateHash(p.face.game()), hash);
        // Plays on 40 steps from where the whole game's inputs were left.
        p.face.play(WholeGame(), played, played + 40);
        played += 40;
        switch (ways[round]) {
            case Way::HiddenThenExit:
                p.extras.leaving();
                p.face.play(WholeGame(), played, played + 20);
                played += 20;
                // After hiding the page and playing 20 more steps, the player exits; the hash is
                // taken after those steps.
                [[fallthrough]];
            case Way::Exit:
                hash = StateHash(p.face.game());
                p.face.session.chooseMenu("mnuExit");
                break;
            case Way::Closed:
                // The hash is taken before leaving, so leaving and closing must add nothing to the
                // game kept.
                hash = StateHash(p.face.game());
                p.extras.leaving();
                p.face.session.close();
                break;
        }
        // No way of leaving gives the player a message.
        EXPECT_TRUE(p.told.empty());
    }
    Player last(store);
    EXPECT_EQ(last.extras.continueGame(), std::nullopt);
    EXPECT_EQ(StateHash(last.face.game()), hash);
}

TEST(Extras, AKeepThatFailsIsSaidOnceForEachTextAndNoOlderGameComesBackInItsPlace) {
    Store store;
    {
        Player before(store);
        before.face.play(WholeGame(), 0, testing::LevelStart(1) + 20);
        before.extras.leaving();
    }
    const std::string older = store.texts[Extras::kKeptName];
    ASSERT_FALSE(older.empty());

    // Now the kept game, the best times and the first two ghosts cannot be written.
    store.full = {Extras::kKeptName, Extras::kTimesName, Extras::GhostName(1), Extras::GhostName(2)};
    Player p(store);
    p.face.play(WholeGame(), 0, testing::LevelStart(3) + 20);  // two new best times, two ghosts
    p.extras.leaving();
    // Each failure is told once, naming the file and the store's reason.
    EXPECT_EQ(p.told, (std::vector<std::string>{
                          "Could not keep times.txt (cannot be written: No space left on device); play goes on.",
                          "Could not keep ghost-1.bsk (cannot be written: No space left on device); play goes on.",
                          "Could not keep continue.bsk (cannot be written: No space left on device); the game left "
                          "cannot be continued."}));
    // The older kept game is put aside rather than left to be continued as if it were this one.
    EXPECT_EQ(store.texts.count(Extras::kKeptName), 0u) << "the older kept game is not offered as this one";
    EXPECT_EQ(store.aside, std::vector<std::string>{Extras::kKeptName});
    EXPECT_FALSE(Player(store).extras.canContinue());
}

TEST(Extras, ABestScoreThatCannotBeKeptIsSaid) {
    Store store;
    store.full = {Extras::kScoresName};
    Player p(store);
    PlayToGameOver(p);
    EXPECT_EQ(p.extras.bestScores().entries().size(), 1u) << "shown for as long as the game runs";
    EXPECT_EQ(p.told, std::vector<std::string>{"Could not keep scores.txt (cannot be written: No space left on "
                                               "device); play goes on."});
}

TEST(Extras, ABrokenBestRunIsKeptAsideAndSaidOnce) {
    Store store;
    store.texts[Extras::GhostName(1)] = "format brisko-replay 1\nwait 50\n";  // never reaches the goal
    Player p(store, true);
    p.face.play(WholeGame(), 0, testing::LevelStart(1) + 40);
    ASSERT_EQ(p.told.size(), 1u);
    // rfind with position 0 checks that the message begins with this text.
    EXPECT_EQ(p.told[0].rfind("ghost-1.bsk could not be read (the run never reached the goal of level 1)", 0), 0u)
        << p.told[0];
    EXPECT_EQ(store.aside, std::vector<std::string>{Extras::GhostName(1)});
    EXPECT_FALSE(p.extras.ghost());
}

}  // namespace
}  // namespace brisko::shell
