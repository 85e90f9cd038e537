// Continue: a game kept in the middle of level 5 comes back exactly; a text
// that is not what it says is refused and the game stays at start-up.
#include "shell/keep.h"

#include <gtest/gtest.h>

#include "playing.h"
#include "shell/rewind.h"

namespace brisko::shell {
namespace {

using testing::Face;
using testing::WholeGame;

// Everything the session's watchers hear, as text.
struct Heard : SessionWatcher {
    std::vector<std::string> lines;
    void clockMoves(bool catchUp, std::int64_t to) override {
        lines.push_back((catchUp ? "catch up to " : "wait to ") + std::to_string(to));
    }
    void input(const PlayerInput& in) override {
        lines.push_back(in.kind == PlayerInput::Kind::Key    ? "key " + std::to_string(in.code)
                        : in.kind == PlayerInput::Kind::Next ? std::string("next")
                                                             : "menu " + in.menu);
    }
    void levelOffered(const std::string& name) override { lines.push_back("offer " + name); }
    void entered() override {}
    void rewound(std::int64_t at) override { lines.push_back("rewound to " + std::to_string(at)); }
};

// The whole game up to the middle of level 5, kept as the player leaves.
struct Kept {
    std::size_t end = testing::LevelStart(5) + 250;
    std::string replay = testing::ReplayText(WholeGame(), end);
    std::uint64_t hash = testing::HashAfter(replay);
    std::string text = KeptGame{replay, hash}.text();
};

TEST(Continue, AGameKeptInTheMiddleOfLevel5ComesBackAsItWasAndPlaysOn) {
    const Kept kept;
    Face face;
    Heard heard;
    face.session.setWatcher(&heard);
    Rewind rewind(face.session);
    const std::size_t cues = face.host.cues.size();  // the title card's
    EXPECT_EQ(BringBack(face.session, kept.text), std::nullopt);
    EXPECT_EQ(StateHash(face.game()), kept.hash);
    EXPECT_EQ(face.game().txtLevel.Text.str(), " 5");
    EXPECT_TRUE(GameUnderWay(face.game()));
    // The face saw and heard nothing of it; its watchers heard the game.
    EXPECT_TRUE(face.host.boxes.empty());
    EXPECT_EQ(face.host.cues.size(), cues);
    EXPECT_GT(std::count(heard.lines.begin(), heard.lines.end(), "next"), 5);
    // The rewind starts from the game brought back.
    EXPECT_TRUE(rewind.canStepBack());

    // Played on from there, it ends where the whole game ends; wall time
    // goes on from the moment brought back.
    face.play(WholeGame(), kept.end, WholeGame().size());
    std::optional<std::uint64_t> end;
    std::ostringstream out;
    script::RunFile(std::string(BRISKO_SOURCE_DIR) + "/replays/whole_game.bsk", out, &end);
    EXPECT_EQ(StateHash(face.game()), end);
}

TEST(Continue, TheClockMovedAtStartUpIsPutBackAndTheWatchersAreTold) {
    const Kept kept;
    forms::HeadlessHost host;
    Session session(host);
    std::int64_t wall = 0;
    session.clock().setWallClock([&] { return wall; });
    session.start();
    wall = 3;
    session.wake({});
    ASSERT_EQ(session.game().clock.now(), 3);
    Heard heard;
    session.setWatcher(&heard);
    EXPECT_EQ(BringBack(session, kept.text), std::nullopt);
    EXPECT_EQ(StateHash(session.game()), kept.hash);
    ASSERT_FALSE(heard.lines.empty());
    EXPECT_EQ(heard.lines.front(), "rewound to 0");
}

TEST(Continue, ATextThatIsNotWhatItSaysIsRefusedWithOneMessage) {
    const Kept kept;
    const auto replaced = [&](const std::string& from, const std::string& to) {
        std::string t = kept.text;
        const auto at = t.rfind(from);
        EXPECT_NE(at, std::string::npos) << from;
        return t.replace(at, from.size(), to);
    };
    const std::string hashText = script::HashText(kept.hash);
    const std::pair<const char*, std::string> cases[] = {
        {"a key changed", replaced("key 6\n", "key 4\n")},
        {"a wait changed", replaced("ticks 1\n", "ticks 2\n")},
        {"the hash changed", replaced(hashText, std::string(hashText.rbegin(), hashText.rend()))},
        // The last level's checks stand in the middle of the text, before
        // level 5's play and the hash, which still hold.
        {"a check in the middle changed", replaced("expect txtScore.Text \"", "expect txtScore.Text \"9")},
        {"no hash at the end", kept.replay},
        {"cut off", kept.text.substr(0, kept.text.size() - 1)},
        {"not a replay", kept.text.substr(kept.text.find('\n') + 1)},
        {"a line the game cannot read", replaced("ticks 1\n", "ticks 1\nset field pose 6\n")},
        {"empty", ""},
    };
    for (const auto& [what, text] : cases) {
        Face face;
        Heard heard;
        face.session.setWatcher(&heard);
        const std::uint64_t startUp = StateHash(face.game());
        const auto message = BringBack(face.session, text);
        ASSERT_TRUE(message) << what;
        EXPECT_NE(message->find("could not be brought back"), std::string::npos) << *message;
        EXPECT_EQ(StateHash(face.game()), startUp) << what;
        EXPECT_TRUE(heard.lines.empty()) << what;
        EXPECT_TRUE(face.session.untouched()) << what;
    }
}

// Kept by an earlier version of the game: the File > Exit the player left
// by was written into the kept game, and after a Continue a second one into
// the middle of it. Each is the way the player left, never played again.
TEST(Continue, AGameKeptWithTheFileExitsThePlayerLeftByComesBackWithoutThem) {
    const Kept kept;
    const std::size_t cut = testing::LevelStart(5);
    const std::string head = testing::ReplayText(WholeGame(), cut);
    const std::string tail = kept.replay.substr(head.size());
    const std::string text = KeptGame{head + "menu mnuExit\n" + tail + "menu mnuExit\n", kept.hash}.text();
    Face face;
    Heard heard;
    face.session.setWatcher(&heard);
    EXPECT_EQ(BringBack(face.session, text), std::nullopt);
    EXPECT_EQ(StateHash(face.game()), kept.hash);
    EXPECT_EQ(std::count(heard.lines.begin(), heard.lines.end(), "menu mnuExit"), 0);
    EXPECT_FALSE(face.session.quit());
    EXPECT_EQ(face.host.quits, 0);
}

TEST(Continue, OnlyIntoAGameNothingHasReachedYet) {
    const Kept kept;
    Face face;
    face.next();
    const std::uint64_t before = StateHash(face.game());
    EXPECT_TRUE(BringBack(face.session, kept.text));
    EXPECT_EQ(StateHash(face.game()), before);
}

TEST(Continue, OnlyAGameUnderWayIsWorthKeeping) {
    Face face;
    EXPECT_FALSE(GameUnderWay(face.game()));  // the title card
    face.next();
    EXPECT_TRUE(GameUnderWay(face.game()));
    face.next();
    EXPECT_TRUE(GameUnderWay(face.game()));
}

}  // namespace
}  // namespace brisko::shell
