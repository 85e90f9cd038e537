// The levels reached are kept between runs: the program offers them in Jump
// to Level at its next start, as if reached in that run; tools and tests
// start from none.
#include <QAction>

#include "desktop_fixture.h"

namespace {

using brisko::desktop::GameWindow;

// A run of the program: started as main() starts it.
struct ProgramRun {
    GameWindow w;
    brisko::frmBrisko& f = w.game();
    explicit ProgramRun(bool keepProgress = true) {
        w.setWallClockRunning(false);
        w.start();
        if (keepProgress) w.keepProgress();
    }
    bool Offered(int level) { return w.menuAction(QStringLiteral("mnuLevel(%1)").arg(level))->isEnabled(); }
    // The level read-out laid out with `level`, as reaching it does.
    void Reach(int level) {
        ASSERT_TRUE(w.callGame([this, level] { f.txtLevel.Text = std::to_string(level); }));
    }
};

TEST(Progress, LevelsReachedAreOfferedAtTheNextStart) {
    {
        ProgramRun first;
        EXPECT_FALSE(first.Offered(3));
        first.Reach(2);
        first.Reach(3);
        EXPECT_TRUE(first.Offered(3));
    }
    {
        ProgramRun second;
        EXPECT_TRUE(second.Offered(2));
        EXPECT_TRUE(second.Offered(3));
        EXPECT_FALSE(second.Offered(4));
        EXPECT_TRUE(second.f.pictitle.Visible) << "nothing else of start-up changes";
        // From level 1 the menu goes there, as it allows.
        second.Reach(1);
        second.w.menuAction("mnuLevel(3)")->trigger();
        EXPECT_EQ(second.f.txtLevel.Text, " 3") << "the level read-out as the menu writes it";
        second.Reach(5);
    }
    {
        ProgramRun third;
        for (int level : {2, 3, 5}) EXPECT_TRUE(third.Offered(level)) << level;
        EXPECT_FALSE(third.Offered(4));
    }
    ProgramRun tool(false);
    EXPECT_FALSE(tool.Offered(2)) << "a tool's window starts from no progress";
    EXPECT_TRUE(tool.Offered(1));
}

}  // namespace

int main(int argc, char** argv) { return brisko::desktop::testing::RunQtTests(argc, argv); }
