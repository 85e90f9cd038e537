// Watching a recorded game: the player's keys steer the watching (speed,
// pause) and never reach the game, so the replay still holds to its end.
#include <QLabel>
#include <QMenuBar>
#include <QTemporaryFile>
#include <QTest>
#include <QTimer>

#include "desktop_fixture.h"
#include "desktop/replay/replay_watch.h"

namespace {

using brisko::desktop::GameWindow;

GameWindow* WatchedWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* g = qobject_cast<GameWindow*>(w); g && g->isVisible()) return g;
    return nullptr;
}

TEST(Watching, ThePlayersKeysSteerTheReplayAndNeverReachTheGame) {
    std::vector<QString> captions;
    bool typed = false;
    qint64 pausedAt = -1;
    // Once play is under way: pause, and a while later see that the game
    // clock stood still; then faster and slower, a game key, a click on the
    // game.
    QTimer::singleShot(300, [&] {
        GameWindow* w = WatchedWindow();
        ASSERT_NE(w, nullptr);
        captions.push_back(w->windowTitle());
        QTest::keyClick(&w->view(), Qt::Key_Space);
        captions.push_back(w->windowTitle());
        pausedAt = w->game().clock.now();
    });
    QTimer::singleShot(700, [&] {
        GameWindow* w = WatchedWindow();
        ASSERT_NE(w, nullptr);
        QWidget* view = &w->view();
        EXPECT_EQ(w->game().clock.now(), pausedAt) << "the game clock ran while paused";
        QTest::keyClick(view, Qt::Key_P);  // resume
        for (int i = 0; i < 4; ++i) QTest::keyClick(view, Qt::Key_Plus);
        captions.push_back(w->windowTitle());
        for (Qt::Key k : {Qt::Key_6, Qt::Key_0, Qt::Key_4, Qt::Key_Return}) QTest::keyClick(view, k);
        QTest::mouseClick(view, Qt::LeftButton, {}, brisko::desktop::testing::Px(w->game().cmdgo).center());
        QTest::keyClick(view, Qt::Key_Minus);
        captions.push_back(w->windowTitle());
        QTest::keyClick(view, Qt::Key_Plus);
        typed = true;
    });
    brisko::script::WatchOptions options;
    options.speed = 2;
    options.closeAtEnd = true;
    const int status =
        brisko::script::WatchReplay(std::string(BRISKO_SOURCE_DIR) + "/tests/recorded/window_game.bsk", options);
    EXPECT_TRUE(typed);
    EXPECT_EQ(status, 0) << "the player's keys changed the game";
    ASSERT_EQ(captions.size(), 4u);
    EXPECT_EQ(captions[0], "Replay of window_game.bsk (x2) - Brisko");
    EXPECT_EQ(captions[1], "Replay of window_game.bsk (paused) - Brisko");
    EXPECT_EQ(captions[2], "Replay of window_game.bsk (x8) - Brisko");
    EXPECT_EQ(captions[3], "Replay of window_game.bsk (x4) - Brisko");
}

// Stopped by the player before the end, a replay says where it stopped,
// never that it held, and its exit status says it was not watched to the end.
TEST(Watching, AReplayStoppedByThePlayerSaysWhereItStopped) {
    for (const Qt::Key stop : {Qt::Key_Escape, Qt::Key_Q}) {
        QTimer::singleShot(400, [stop] {
            GameWindow* w = WatchedWindow();
            ASSERT_NE(w, nullptr);
            QTest::keyClick(&w->view(), stop);
        });
        brisko::script::WatchOptions options;
        options.closeAtEnd = true;
        ::testing::internal::CaptureStdout();
        const int status =
            brisko::script::WatchReplay(std::string(BRISKO_SOURCE_DIR) + "/tests/recorded/window_game.bsk", options);
        const std::string out = ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(status, 3);
        EXPECT_EQ(out.find("held"), std::string::npos) << out;
        EXPECT_EQ(out.rfind("stopped at line ", 0), 0u) << out;
        EXPECT_NE(out.find(", 0:00 into the game; no check had failed by then\n"), std::string::npos) << out;
    }
    EXPECT_EQ(brisko::script::StoppedVerdict(12, 3723000, 1, 9, "expected hash 1, got 2"),
              "stopped at line 12, 1:02:03 into the game; the replay had parted from the game at line 9: expected "
              "hash 1, got 2");
}

// At the end a plain line says what comes next and the menus work: R
// watches it again from the start, Esc closes.
TEST(Watching, AtTheEndRWatchesAgainAndEscCloses) {
    QTemporaryFile f;
    ASSERT_TRUE(f.open());
    f.write("format brisko-replay 1\nwait 300\nexpect hash 0000000000000000\n");
    f.close();
    int ends = 0;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        GameWindow* w = WatchedWindow();
        if (!w) return;
        auto* line = w->findChild<QLabel*>("replayOverlay");
        if (!line || !line->text().startsWith("Replay finished")) return;
        EXPECT_EQ(line->text(), QString::fromUtf8("Replay finished \u2014 press R to watch again, Esc to close"));
        EXPECT_TRUE(w->menuBar()->isEnabled());
        EXPECT_EQ(w->game().clock.now() >= 300, true);
        QTest::keyClick(&w->view(), ++ends == 1 ? Qt::Key_R : Qt::Key_Escape);
    });
    poll.start(50);
    ::testing::internal::CaptureStdout();
    brisko::script::WatchReplay(f.fileName().toStdString(), {});
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(ends, 2) << "watched twice";
    EXPECT_EQ(WatchedWindow(), nullptr);
}

TEST(Watching, AFileThatIsNoReplayPlaysNothing) {
    QTemporaryFile f;
    ASSERT_TRUE(f.open());
    f.write("next\nwait 50\n");
    f.close();
    brisko::script::WatchOptions options;
    options.closeAtEnd = true;  // no box to close
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(brisko::script::WatchReplay(f.fileName().toStdString(), options), 2);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(":1: not a Brisko replay"), std::string::npos) << err;
    EXPECT_EQ(WatchedWindow(), nullptr);
}

}  // namespace

int main(int argc, char** argv) { return brisko::desktop::testing::RunQtTests(argc, argv); }
