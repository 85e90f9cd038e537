// The ghost: Brisko of the recorded run, tick for tick, and never the
// played game's business.
#include "shell/ghost.h"

#include <gtest/gtest.h>

#include "playing.h"
#include "shell/rewind.h"

namespace brisko::shell {
namespace {

using testing::Face;
using testing::WholeGame;

// The first visible one of the six Brisko sprites, with its name, picture and rect, in the form
// the ghost reports, so the two compare directly; nullopt when none is visible.
std::optional<GhostBrisko> PlayedBrisko(const frmBrisko& g) {
    for (const forms::SceneObject* o :
         {&g.briskoright, &g.briskoleft, &g.briskojright, &g.briskojleft, &g.briskoup, &g.briskodead})
        if (o->Visible) return GhostBrisko{o->name(), o->picture, o->rect()};
    return std::nullopt;
}

const std::string& WholeRun() {
    // Built once for the whole process: the text of the complete recorded game.
    static const std::string run = testing::ReplayText(WholeGame(), WholeGame().size());
    return run;
}

TEST(Ghost, OnEveryTickTheGhostIsTheRecordedRunsBriskoAndThePlayedGameIsItsOwn) {
    // The player plays the recorded run itself, so the ghost is wherever he is.
    const int levels[] = {1, 5, 12};
    std::vector<std::unique_ptr<Ghost>> ghosts;
    for (int level : levels) {
        std::string why;
        ghosts.push_back(Ghost::FromRun(WholeRun(), level, &why));
        ASSERT_TRUE(ghosts.back()) << why;
    }
    Face face;
    LevelTimer timer(face.session);
    std::vector<int> ticks(std::size(levels), 0);
    face.afterEach = [&] {
        for (std::size_t k = 0; k < ghosts.size(); ++k) {
            Ghost& ghost = *ghosts[k];
            ghost.follow(timer);
            const auto seen = ghost.brisko();
            // While another level is played, this ghost must show no Brisko.
            if (timer.level() != ghost.level()) {
                ASSERT_EQ(seen, std::nullopt);
                continue;
            }
            ASSERT_TRUE(seen) << "level " << ghost.level() << " at " << face.now();
            ASSERT_EQ(seen, PlayedBrisko(face.game())) << "level " << ghost.level() << " at " << face.now();
            // Counts the ticks on which this ghost's level was played and matched.
            ++ticks[k];
        }
    };
    face.play(WholeGame(), 0, WholeGame().size());
    // More than 100 matching ticks for each ghost show its level was really played and compared,
    // not skipped.
    for (std::size_t k = 0; k < ghosts.size(); ++k) EXPECT_GT(ticks[k], 100) << "level " << levels[k];
    // Following the ghosts left the played game as it would be without them: it ends in the same
    // state as the run played headless.
    EXPECT_EQ(StateHash(face.game()), testing::HashAfter(WholeRun()));
    // The ghost's run time for level 1 is the time the timer's clock records for the first
    // finished level.
    EXPECT_EQ(ghosts[0]->runTime(), timer.clock().finished().front().ms);
}

TEST(Ghost, APauseHoldsItALifeLostAndARewindTakeItBack) {
    std::string why;
    const auto ghost = Ghost::FromRun(WholeRun(), 2, &why);
    ASSERT_TRUE(ghost) << why;
    Face face;
    LevelTimer timer(face.session);
    Rewind rewind(face.session);
    // The index of level 2's NEXT; playing up to start + 1 plays that NEXT.
    const std::size_t start = testing::LevelStart(2);
    face.play(WholeGame(), 0, start + 1);
    ghost->follow(timer);
    const forms::Rect atStart = ghost->game().brisko.rect();
    const auto follows = [&] {
        ghost->follow(timer);
        return ghost->brisko() == PlayedBrisko(face.game());
    };
    // The player pauses halfway: the ghost waits for him.
    face.play(WholeGame(), start + 1, start + 60);
    EXPECT_TRUE(follows());
    face.key(key::kEsc);
    face.wait(3000);
    EXPECT_TRUE(follows());
    face.key(key::kEsc);
    face.play(WholeGame(), start + 60, start + 100);
    EXPECT_TRUE(follows());
    const auto there = ghost->brisko();

    // Rewound: the ghost goes back with him.
    ASSERT_TRUE(rewind.stepBack(600));
    ASSERT_FALSE(face.game().lblPause.Visible);
    EXPECT_TRUE(follows());
    EXPECT_NE(ghost->brisko(), there);

    // A life lost: the ghost is gone until the level starts again, then
    // back at its start.
    face.session.chooseMenu("mnuDie");
    // After mnuDie and 4000 ms the ghost shows nothing; the next NEXT restarts the level, and the
    // ghost starts again at time 0 at its first position.
    face.wait(4000);
    ghost->follow(timer);
    EXPECT_EQ(ghost->brisko(), std::nullopt);
    face.next();
    ghost->follow(timer);
    EXPECT_EQ(ghost->time(), 0);
    EXPECT_TRUE(ghost->brisko());
    EXPECT_EQ(ghost->game().brisko.rect(), atStart);
    face.wait(1000);
    ghost->follow(timer);
    EXPECT_EQ(ghost->time(), 1000);
    EXPECT_NE(ghost->game().brisko.rect(), atStart);
}

TEST(Ghost, NoGhostFromARunThatIsNoneOrNeverReachedTheGoal) {
    std::string why;
    // Two NEXT lines are not a recorded game at all, and the reason says so.
    EXPECT_FALSE(Ghost::FromRun("next\nnext\n", 1, &why));
    EXPECT_NE(why.find("not a recorded game"), std::string::npos) << why;
    why.clear();
    // A run cut 40 lines after level 4 starts never finishes that level, so there is no ghost for
    // it.
    EXPECT_FALSE(Ghost::FromRun(testing::ReplayText(WholeGame(), testing::LevelStart(4) + 40), 4, &why));
    EXPECT_NE(why.find("never reached the goal of level 4"), std::string::npos) << why;
}

}  // namespace
}  // namespace brisko::shell
