// The window over the extras: Backspace held rewinds the game, a game closed
// in the middle of level 5 comes back by File > Continue at the next start
// exactly as it was, and a kept game tampered with is refused once.
#include <sys/resource.h>
#include <unistd.h>

#include <QAction>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdlib>
#include <iostream>
#include <QTest>
#include <sstream>

#include "desktop_fixture.h"
#include "files/files.h"
#include "game/state_dump.h"
#include "script/script.h"
#include "shell/scores.h"

namespace brisko::desktop::testing {
namespace {

// The replay is read (up to 1 MiB) and parsed once, on the first call; the function-local static
// keeps the parsed lines for every later call in the run.
const std::vector<script::ParsedLine>& WholeGame() {
    static const auto lines = [] {
        files::ReadResult r = files::ReadFile(std::string(BRISKO_SOURCE_DIR) + "/replays/whole_game.bsk", 1 << 20);
        return script::ParseScript(r.text);
    }();
    return lines;
}

// Plays lines of the whole game into the window as the player would, up to
// the first line of level `level`'s comment plus `more` lines.
void PlayInto(GameWindow& w, qint64& wall, int level, int more) {
    // The raw text is scanned for the first line that begins with the level's comment, counting
    // lines from 1 so that `line` can be compared with each parsed line's own number.
    const std::string mark = "# Level " + std::to_string(level);
    files::ReadResult r = files::ReadFile(std::string(BRISKO_SOURCE_DIR) + "/replays/whole_game.bsk", 1 << 20);
    int line = 0, n = 0;
    for (std::size_t at = 0, next; at < r.text.size(); at = next + 1) {
        next = r.text.find('\n', at);
        ++n;
        if (r.text.compare(at, mark.size(), mark) == 0) {
            line = n;
            break;
        }
    }
    // A replay without the mark fails the test and returns from PlayInto before any input is
    // played.
    ASSERT_GT(line, 0);
    int after = 0;
    for (const script::ParsedLine& l : WholeGame()) {
        // Every parsed line up to the mark is played; past it, `after` counts the lines played, so
        // with `more` = 200 the 201st line after the mark stops the loop.
        if (l.line > line && ++after > more) break;
        const script::Command& c = *l.command;
        if (c.op == script::Op::Wait) {
            // A wait moves the hand clock on by its milliseconds through WakeUntil, which also
            // advances the caller's `wall`.
            WakeUntil(w, wall, wall + c.ms);
        } else if (c.op == script::Op::Key) {
            // Each key of the replay is pressed and released at the same moment of game time.
            w.session().pressKey(1, c.key, false);
            w.session().releaseKey(1, false);
        } else if (c.op == script::Op::Next) {
            // NEXT is played as a full click on cmdgo: the mouse goes down and comes up on it.
            w.session().mouseDown(&w.game().cmdgo);
            w.session().mouseUp(&w.game().cmdgo);
        }
    }
}

// Each test starts with keeping switched on and no kept game in the settings' folder; `folder` is
// taken from the base fixture's window.
struct Kept : HandClockWindow {
    QString folder = QString::fromStdString(files::FolderOf(w.settings().file().toStdString()));
    void SetUp() override {
        HandClockWindow::SetUp();
        // The file goes before keepProgress is called, so the window never sees a kept game left
        // by an earlier run.
        QFile::remove(folder + "/continue.bsk");
        w.keepProgress();
    }
};

TEST_F(Kept, BackspaceHeldRewindsAndAGameClosedInLevel5ContinuesAsItWas) {
    // Play runs up to 200 lines past the level 5 comment, which puts the game in the middle of
    // that level.
    PlayInto(w, wall, 5, 200);
    ASSERT_TRUE(w.session().inPlay());
    // The game time at the moment Backspace goes down is what the rewind is measured against.
    const std::int64_t from = w.game().clock.now();
    QTest::keyPress(&w, Qt::Key_Backspace);
    EXPECT_TRUE(w.extras().rewinding());
    // While rewinding, the window plans its next wake exactly one rewind frame ahead of the wall
    // time.
    EXPECT_EQ(w.plannedWake() - w.wallTime(), shell::Extras::kRewindFrameMs);
    WakeUntil(w, wall, wall + 300);
    QTest::keyRelease(&w, Qt::Key_Backspace);
    EXPECT_FALSE(w.extras().rewinding());
    // Held for 300 ms of wall time, the rewind must take the game clock back more than 500 ms.
    EXPECT_LT(w.game().clock.now(), from - 500);
    // 800 ms of play after letting go, so the kept game must hold the moments after the rewind as
    // well.
    WakeUntil(w, wall, wall + 800);
    const std::uint64_t hash = StateHash(w.game());
    // Closing the window is what writes continue.bsk; its state hash is taken just before.
    w.close();

    // A second window on its own hand clock from 0 stands for the next start of the program.
    qint64 wall2 = 0;
    GameWindow again;
    again.setWallClockSource([&wall2] { return wall2; });
    again.start();
    again.keepProgress();
    QAction* cont = again.findChild<QAction*>(QStringLiteral("mnuContinue"));
    ASSERT_TRUE(cont);
    // Continue is offered only because a kept game is there.
    EXPECT_TRUE(cont->isEnabled());
    cont->trigger();
    EXPECT_EQ(StateHash(again.game()), hash);
    // Once used, Continue is no longer offered in that window.
    EXPECT_FALSE(cont->isEnabled());
}

TEST_F(Kept, ATamperedKeptGameIsRefusedWithOneMessage) {
    PlayInto(w, wall, 2, 40);
    w.close();
    const std::string path = folder.toStdString() + "/continue.bsk";
    files::ReadResult r = files::ReadFile(path, 1 << 20);
    ASSERT_TRUE(r.ok());
    // The number of the last wait is changed by putting a 1 in front of it, for example "wait 40"
    // becomes "wait 140".
    const auto at = r.text.rfind("wait ");
    ASSERT_NE(at, std::string::npos);
    r.text.insert(at + 5, "1");
    ASSERT_TRUE(files::WriteFile(path, r.text).ok);

    GameWindow again;
    std::vector<QString> boxes;
    again.setMessageBoxHook([&](const QString&, const QString& text) { boxes.push_back(text); });
    // The wall clock is stopped so that nothing moves on while the kept game is being brought
    // back.
    again.setWallClockRunning(false);
    again.start();
    again.keepProgress();
    again.findChild<QAction*>(QStringLiteral("mnuContinue"))->trigger();
    // Exactly one message box: the refusal is not said twice.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].contains(QStringLiteral("could not be brought back")));
    EXPECT_TRUE(again.game().pictitle.Visible);
    // The refused file is moved aside to continue.bsk.bad, so the next start does not offer it
    // again.
    EXPECT_TRUE(QFile::exists(folder + "/continue.bsk.bad"));
    EXPECT_FALSE(QFile::exists(folder + "/continue.bsk"));
}

// Continue after Continue, as a player does it: at each start File >
// Continue, a few steps with the keys, and away another way. Each Continue
// brings back the very moment left, and the kept game never holds the File
// > Exit the player left by.
TEST(KeptGames, TenRoundsOfContinueEachLeftAnotherWayBringBackTheLastMoment) {
    enum class Way { FileExit, CtrlQ, CtrlX, Closed };
    // Eleven rounds: round 0 plays into level 2 and leaves, and rounds 1 to 10 each Continue from
    // the round before.
    const Way ways[] = {Way::FileExit, Way::CtrlQ, Way::Closed, Way::CtrlX, Way::FileExit, Way::Closed,
                        Way::CtrlQ,    Way::CtrlX, Way::FileExit, Way::Closed, Way::CtrlQ};
    const auto leave = [](GameWindow& w, Way way) {
        switch (way) {
            case Way::FileExit:
                w.menuAction(QStringLiteral("mnuExit"))->trigger();
                break;
            case Way::CtrlQ:
                // Keys go to the view, which has the focus once the window is active.
                QTest::keyClick(&w.view(), Qt::Key_Q, Qt::ControlModifier);
                break;
            case Way::CtrlX:
                QTest::keyClick(&w.view(), Qt::Key_X, Qt::ControlModifier);
                break;
            case Way::Closed:
                w.close();
                break;
        }
    };
    // `kept` and `hash` carry over from one round to the next: `hash` is the state the previous
    // round left in.
    QString kept;
    std::uint64_t hash = 0;
    for (std::size_t round = 0; round < std::size(ways); ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // Each round has a new window and a wall clock starting again at 0.
        qint64 wall = 0;
        GameWindow w;
        std::vector<QString> boxes;
        w.setMessageBoxHook([&](const QString&, const QString& text) { boxes.push_back(text); });
        w.setWallClockSource([&wall] { return wall; });
        w.start();
        const QString folder = QString::fromStdString(files::FolderOf(w.settings().file().toStdString()));
        kept = folder + "/continue.bsk";
        // Only round 0 clears the kept game; each later round depends on the file the round before
        // wrote.
        if (round == 0) QFile::remove(kept);
        w.keepProgress();
        w.show();
        // The window must be active, or the key clicks would not reach the view.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        if (round == 0) {
            PlayInto(w, wall, 2, 30);
        } else {
            QAction* cont = w.findChild<QAction*>(QStringLiteral("mnuContinue"));
            ASSERT_TRUE(cont && cont->isEnabled());
            cont->trigger();
            ASSERT_EQ(StateHash(w.game()), hash) << "the moment left comes back";
            // Four key clicks with 150 ms after each move the game on from the moment brought
            // back.
            for (Qt::Key k : {Qt::Key_Left, Qt::Key_Left, Qt::Key_Right, Qt::Key_Up}) {
                QTest::keyClick(&w.view(), k);
                WakeUntil(w, wall, wall + 150);
            }
        }
        // The hash is taken before leaving, so the way out must not change the game.
        hash = StateHash(w.game());
        leave(w, ways[round]);
        EXPECT_TRUE(w.hasQuit() || !w.isVisible());
        EXPECT_TRUE(boxes.empty());
        // The read limit is 4 MiB here because the kept game grows with every round.
        files::ReadResult r = files::ReadFile(kept.toStdString(), 1 << 22);
        ASSERT_TRUE(r.ok());
        EXPECT_EQ(r.text.find("mnuExit"), std::string::npos) << "File > Exit is no part of the game kept";
        std::optional<std::uint64_t> end;
        std::ostringstream out;
        // The kept game is played again without a window; `end` receives the state hash it plays
        // to.
        const script::Result played = script::RunText("continue.bsk", r.text, out, &end);
        EXPECT_EQ(played.failed, 0) << out.str();
        EXPECT_EQ(end, hash) << "the kept game plays to its end";
    }
}

// Hostile places for what the game keeps: each keep that fails is said once
// in the same words, naming the file and the cause; the game goes on; no
// older kept game comes back as if it were the one left; no temporary file
// is left behind; nothing outside the game's folder changes.
TEST(KeptGames, AKeepThatFailsIsSaidOnceAndNothingOlderComesBack) {
    // One hostile place: how to build it, which keep is tried in it, and the file and cause the
    // message must name.
    struct Case {
        const char* what;
        // Makes the settings' folder `dir` and what is in it (a kept game
        // from before among it); "" or why the case cannot be tried here.
        std::function<std::string(const QString& dir, const QString& outside)> setup;
        bool toGameOver;  // the keep tried is the best scores'; else the game left
        // The file name that the one failure message must name.
        const char* file;
        // The words of the cause that a message naming the file must carry.
        const char* cause;
    };
    // The contents written as the kept game from before, read once from the level 1 replay.
    static const std::string kOlder = [] {
        files::ReadResult r = files::ReadFile(std::string(BRISKO_SOURCE_DIR) + "/replays/level01.bsk", 1 << 20);
        return r.text;
    }();
    // Writes `text` to `path` and is true only if the file opened and every byte went in.
    const auto put = [](const QString& path, const std::string& text) {
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write(text.data(), static_cast<qint64>(text.size())) ==
                                                   static_cast<qint64>(text.size());
    };
    // The text written as the player's own scores file outside the settings' folder.
    static const std::string kScores = shell::BestScores().text();
    // Folders mounted by the disk-full case; they are unmounted at the end of each case.
    std::vector<QString> mounted;
    const Case cases[] = {
        {"continue.bsk a link to the player's own file",
         [&](const QString& dir, const QString& outside) {
             put(outside + "/mine.bsk", kOlder);
             // The kept game in the settings' folder is a symbolic link to a file outside it.
             QFile::link(outside + "/mine.bsk", dir + "/continue.bsk");
             return std::string();
         },
         false, "continue.bsk", "is a symbolic link"},
        {"scores.txt a link to the player's own file",
         [&](const QString& dir, const QString& outside) {
             put(outside + "/mine.bsk", kOlder);
             put(outside + "/scores.txt", kScores);
             // The scores file in the settings' folder is a symbolic link to the player's file
             // outside it.
             QFile::link(outside + "/scores.txt", dir + "/scores.txt");
             return std::string();
         },
         true, "scores.txt", "is a symbolic link"},
        {"the disk full",
         [&](const QString& dir, const QString&) {
             // A non-empty string skips the case with that reason.
             if (::geteuid() != 0) return std::string("mounting a small file system needs root");
             // A 64 KiB tmpfs is mounted over the settings' folder, so the kept game from before
             // and the filler share very little room.
             if (std::system(("mount -t tmpfs -o size=64k brisko-full " + dir.toStdString()).c_str()) != 0)
                 return std::string("a small file system cannot be mounted here");
             mounted.push_back(dir);
             put(dir + "/continue.bsk", kOlder);
             // The rest of the room taken: a file as large as the disk allows.
             QFile filler(dir + "/filler");
             if (!filler.open(QIODevice::WriteOnly)) return std::string("no filler");
             const QByteArray block(4096, 'x');
             // Blocks of 4096 bytes are added until a write or a flush fails, leaving the file
             // system full.
             while (filler.write(block) == block.size() && filler.flush()) {
             }
             return std::string();
         },
         false, "continue.bsk", "No space left on device"},
        {"a file-size limit", [&](const QString& dir, const QString&) {
             // Only the older kept game is written here; the 100-byte file-size limit is set
             // later, after the window has started.
             put(dir + "/continue.bsk", kOlder);
             return std::string();
         },
         false, "continue.bsk", "File too large"},
    };
    // The caller's XDG_CONFIG_HOME is saved and put back after each case.
    const QByteArray config = qgetenv("XDG_CONFIG_HOME");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir root;
        // With XDG_CONFIG_HOME set to root/config, `dir` is the settings' folder.
        const QString dir = root.path() + "/config/brisko", outside = root.path() + "/outside";
        QDir().mkpath(outside);
        QDir().mkpath(dir);
        // A case that cannot be built here is reported on stdout and skipped rather than failed.
        if (const std::string skip = c.setup(dir, outside); !skip.empty()) {
            std::cout << "skipped: " << c.what << ": " << skip << "\n";
            continue;
        }
        // The variable is set only after setup, so the case's files are in place before the window
        // looks for them.
        qputenv("XDG_CONFIG_HOME", (root.path() + "/config").toUtf8());
        std::vector<QString> said;
        {
            qint64 wall = 0;
            GameWindow w;
            w.setMessageBoxHook([&](const QString&, const QString& text) { said.push_back(text); });
            w.setWallClockSource([&wall] { return wall; });
            w.start();
            w.keepProgress();
            // Only the messages of the keep tried below are weighed.
            said.clear();  // what the start-up had to say of the kept game from before
            rlimit before{};
            ::getrlimit(RLIMIT_FSIZE, &before);
            // Only the soft limit is lowered, to 100 bytes, so writes beyond that size fail with
            // EFBIG; it is put back after the window closes.
            if (std::string(c.cause) == "File too large") {
                rlimit small = before;
                small.rlim_cur = 100;
                ::setrlimit(RLIMIT_FSIZE, &small);
            }
            // For the scores keep, the game is taken to its end: two clicks on NEXT, then up to 14
            // rounds of a click, one second, Die and four seconds, until the game-over picture
            // shows.
            if (c.toGameOver) {
                w.session().mouseDown(&w.game().cmdgo);
                w.session().mouseUp(&w.game().cmdgo);
                for (int i = 0; i < 14 && !w.game().gameover.Visible; ++i) {
                    w.session().mouseDown(&w.game().cmdgo);
                    w.session().mouseUp(&w.game().cmdgo);
                    WakeUntil(w, wall, wall + 1000);
                    w.menuAction(QStringLiteral("mnuDie"))->trigger();
                    WakeUntil(w, wall, wall + 4000);
                }
                EXPECT_TRUE(w.game().gameover.Visible);
            } else {
                // For the kept-game keep, play goes 30 lines into level 1.
                PlayInto(w, wall, 1, 30);
            }
            // Closing the window is where the kept game is written, so the limit stays low until
            // after it.
            w.close();
            ::setrlimit(RLIMIT_FSIZE, &before);
        }
        qputenv("XDG_CONFIG_HOME", config);
        const QString name = QString::fromUtf8(c.file);
        const auto naming = std::count_if(said.begin(), said.end(), [&](const QString& m) {
            return m.startsWith(QStringLiteral("Could not keep ") + name + " (");
        });
        EXPECT_EQ(naming, 1) << "said once: " << QStringList(said.begin(), said.end()).join(" | ").toStdString();
        // Every message said is a keep failure, and the one naming the file also gives the cause.
        for (const QString& m : said) {
            EXPECT_TRUE(m.startsWith(QStringLiteral("Could not keep "))) << m.toStdString();
            if (m.contains(name)) {
                EXPECT_TRUE(m.contains(QString::fromUtf8(c.cause))) << m.toStdString();
            }
        }
        // Nothing half written is left, and nothing outside changed.
        EXPECT_TRUE(QDir(dir).entryList({QStringLiteral(".*.new-*")}, QDir::Files | QDir::Hidden).isEmpty());
        // In the link cases the player's own file must read exactly as it was written.
        files::ReadResult mine = files::ReadFile((outside + "/mine.bsk").toStdString(), 1 << 20);
        if (mine.ok()) {
            EXPECT_EQ(mine.text, kOlder) << "the player's own file is untouched";
        }
        if (QFile::exists(outside + "/scores.txt")) {
            EXPECT_EQ(files::ReadFile((outside + "/scores.txt").toStdString(), 1 << 20).text, kScores);
        }
        // The next start offers no older game as the one left.
        if (!c.toGameOver) {
            // Neither a file nor a dangling link may be left at continue.bsk; QFileInfo::exists is
            // false for a dangling link, so isSymLink is checked as well.
            EXPECT_FALSE(QFileInfo(dir + "/continue.bsk").exists() || QFileInfo(dir + "/continue.bsk").isSymLink());
            const QFileInfo aside(dir + "/continue.bsk.bad");
            // In the link case the link itself is what gets moved aside, so a symbolic link at
            // continue.bsk.bad also counts.
            EXPECT_TRUE(aside.exists() || aside.isSymLink()) << "the older kept game is put aside, not lost";
        }
        for (const QString& m : mounted) std::system(("umount " + m.toStdString()).c_str());
        mounted.clear();
    }
}

}  // namespace
}  // namespace brisko::desktop::testing

// RunQtTests sets up the test run for the window tests.
int main(int argc, char** argv) { return brisko::desktop::testing::RunQtTests(argc, argv); }
