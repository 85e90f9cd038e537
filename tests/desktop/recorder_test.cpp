// The recorder: a game played through the real window, with the real-time
// timer played by the test (uneven wakes, late wakes, a sleep behind the
// title card, a modal help box), is written as a replay that the headless
// script engine plays to the very same state. And where recorded games are
// kept, what a disk that fills or a place that is no file does, and the
// bounds of a replay that a recording never passes.
#include "desktop/recorder.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <fstream>
#include <sstream>

#include "desktop_fixture.h"
#include "game/state_dump.h"
#include "desktop/replay/desktop_driver.h"
#include "script/script.h"

namespace {

using brisko::desktop::GameWindow;
using brisko::desktop::Recorder;

std::string ReadAll(const QString& path) {
    std::ifstream in(path.toStdString(), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Plays a recorded file headless: it must be a replay to watch, every check
// in it must hold (at least `minPassed` of them), and it must end in the
// window's state hash.
::testing::AssertionResult ReplaysToHash(const QString& file, std::uint64_t windowHash, int minPassed = 0) {
    const auto replay = brisko::script::ReadReplay(file.toStdString());
    if (!replay.error.empty()) return ::testing::AssertionFailure() << "not a replay: " << replay.error;
    std::ostringstream out;
    std::optional<std::uint64_t> headlessHash;
    const auto r = brisko::script::RunFile(file.toStdString(), out, &headlessHash);
    if (r.failed != 0 || r.passed < minPassed)
        return ::testing::AssertionFailure() << r.passed << " checks held, " << r.failed << " failed\n" << out.str();
    if (!headlessHash) return ::testing::AssertionFailure() << "no final state";
    if (*headlessHash != windowHash)
        return ::testing::AssertionFailure() << "ends in " << brisko::script::HashText(*headlessHash)
                                             << ", the window in " << brisko::script::HashText(windowHash);
    return ::testing::AssertionSuccess();
}

// A recorded file is a replay to watch, and every check in it holds, the
// checks at start-up and at the end among them.
::testing::AssertionResult Plays(const QString& file) {
    const auto replay = brisko::script::ReadReplay(file.toStdString());
    if (!replay.error.empty()) return ::testing::AssertionFailure() << "not a replay: " << replay.error;
    std::ostringstream out;
    const auto r = brisko::script::RunFile(file.toStdString(), out);
    if (r.failed != 0 || r.passed < 8)
        return ::testing::AssertionFailure() << r.passed << " checks held, " << r.failed << " failed\n" << out.str();
    return ::testing::AssertionSuccess();
}

// Gives the window a recorder writing `file`; the recorder, the window's from
// then on, or nothing when the file cannot be made.
Recorder* RecordInto(GameWindow& w, const QString& file) {
    auto recorder = std::make_unique<Recorder>(w.game());
    if (!recorder->addFile(file.toStdString())) return nullptr;
    Recorder* r = recorder.get();
    w.setRecorder(std::move(recorder));
    return r;
}

// A window whose wall clock is the test's: time passes in uneven steps, and
// the test wakes the window when its timer would, or late.
class Played : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        file = dir.filePath("game.bsk");
        ASSERT_TRUE(RecordInto(w, file));
        w.setWallClockSource([this] { return wall; });
        w.start();
        w.show();
    }

    // Lets `ms` of wall time pass. The timer wakes on time, a few
    // milliseconds late, or (with `stalls`) now and then a few hundred
    // milliseconds late, as on a busy machine.
    void live(qint64 ms, bool stalls) {
        static constexpr qint64 kSteps[] = {7, 13, 24, 1, 19, 11, 3, 22, 17, 5, 31, 2};
        const qint64 end = wall + ms;
        while (wall < end) {
            qint64 step = kSteps[n++ % std::size(kSteps)];
            if (stalls && n % 41 == 0) step = 240 + (n % 7) * 60;
            wall = std::min(end, wall + step);
            if (w.plannedWake() >= 0 && wall >= w.plannedWake()) w.wake();
            sleptLongest = std::max(sleptLongest, w.plannedWake() - wall);
        }
    }

    void key(std::int16_t code) {
        const auto k = brisko::script::StrokeFor(code);
        QKeyEvent press(QEvent::KeyPress, k.key, k.modifiers, k.text);
        QApplication::sendEvent(&w.view(), &press);
        QKeyEvent release(QEvent::KeyRelease, k.key, k.modifiers, k.text);
        QApplication::sendEvent(&w.view(), &release);
    }

    void clickNext(qint64 heldMs) {
        const QPointF at = QRectF(brisko::desktop::testing::Px(w.game().cmdgo)).center();
        QMouseEvent press(QEvent::MouseButtonPress, at, w.view().mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(&w.view(), &press);
        live(heldMs, false);
        QMouseEvent release(QEvent::MouseButtonRelease, at, w.view().mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(&w.view(), &release);
    }

    QTemporaryDir dir;
    QString file;
    GameWindow w;
    qint64 wall = 0;
    qint64 sleptLongest = 0;
    std::size_t n = 0;
};

TEST_F(Played, TheRecordedGamePlaysHeadlessToTheWindowsState) {
    // The title card covers everything: after a quiet while the window
    // sleeps behind it and plays the ticks it slept through on waking.
    live(9000, false);
    EXPECT_GE(sleptLongest, 1000) << "the window never slept behind the title card";
    clickNext(0);
    live(1300, false);
    key(13);  // Enter on NEXT: play begins
    ASSERT_TRUE(w.game().tmrmove.Enabled());

    const std::int16_t keys[] = {'4', '4', '6', '0', '6', '6', '8', ' ', '6', '4', '5', '0', '6', '6', ' ', '2'};
    for (int i = 0; i < 160; ++i) {
        key(keys[static_cast<std::size_t>(i * 7) % std::size(keys)]);
        live(20 + (i * 37) % 110, true);
        if (i == 80) {
            // The Keys help box, a real modal box: the game stands still
            // behind it while time goes on, and catches up once it is closed.
            QTimer::singleShot(0, &w, [this] {
                wall += 1700;
                w.wake();  // refused while the box is open
                for (QMessageBox* box : w.findChildren<QMessageBox*>()) box->accept();
            });
            w.menuAction("mnuKeys")->trigger();
            live(300, true);
        }
    }
    w.menuAction("mnuDie")->trigger();
    live(2500, true);
    if (w.game().cmdgo.Visible) clickNext(90);
    live(700, true);

    const std::uint64_t windowHash = brisko::StateHash(w.game());
    w.recorder()->finish();
    const std::string text = ReadAll(file);
    for (const char* part : {"format brisko-replay 1\n", "\nstall ", "\nwait ", "\nkey 6\n", "\nkey space\n",
                             "\nnext\n", "\nkey enter\n", "\nmenu mnuKeys\n", "\nmenu mnuDie\n", "\nexpect hash "})
        EXPECT_NE(text.find(part), std::string::npos) << "no '" << part << "' in\n" << text.substr(0, 3000);

    // The file is a replay to watch, and headless it ends where the window did,
    // every check on the way holding.
    // At least the four checks at start-up and the four at the end.
    EXPECT_TRUE(ReplaysToHash(file, windowHash, 8));
}

// Smooth walking types the held key's character before every movement tick;
// those characters are recorded like typed ones, stalls and all.
TEST_F(Played, HeldKeysAreRecordedAndPlayHeadlessToTheSameState) {
    clickNext(0);
    live(400, false);
    key(13);
    ASSERT_TRUE(w.game().tmrmove.Enabled());
    const auto hold = [this](QEvent::Type type, int k, const char* text) {
        QKeyEvent e(type, k, Qt::NoModifier, QString::fromLatin1(text));
        QApplication::sendEvent(&w.view(), &e);
    };
    const float before = w.game().brisko.Left;
    hold(QEvent::KeyPress, Qt::Key_4, "4");
    live(900, true);
    hold(QEvent::KeyPress, Qt::Key_8, "8");
    live(300, true);
    hold(QEvent::KeyRelease, Qt::Key_8, "8");
    live(700, true);
    hold(QEvent::KeyRelease, Qt::Key_4, "4");
    live(500, true);
    EXPECT_LE(w.game().brisko.Left, before - 400) << "he walked left while the key was held";

    const std::uint64_t windowHash = brisko::StateHash(w.game());
    w.recorder()->finish();
    EXPECT_TRUE(ReplaysToHash(file, windowHash)) << ReadAll(file);
}

// A player's progress from earlier runs is part of the recorded game's start:
// the replay offers the same levels and ends in the same state.
TEST(RecordedGames, StartWithTheLevelsReachedInEarlierRuns) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath("progress.bsk");
    {
        GameWindow earlier;
        earlier.settings().addLevelsReached({3, 5});
    }
    GameWindow w;
    ASSERT_TRUE(RecordInto(w, file));
    w.setWallClockRunning(false);
    w.start();
    w.keepProgress();
    ASSERT_TRUE(w.menuAction("mnuLevel(5)")->isEnabled());
    w.advanceTo(700);
    w.menuAction("mnuLevel(5)")->trigger();
    w.advanceTo(2100);
    EXPECT_EQ(w.game().txtLevel.Text, " 5");
    const std::uint64_t windowHash = brisko::StateHash(w.game());
    w.recorder()->finish();

    const std::string text = ReadAll(file);
    EXPECT_NE(text.find("\nset mnuLevel(3).Enabled True\nset mnuLevel(5).Enabled True\n"), std::string::npos) << text;
    EXPECT_TRUE(ReplaysToHash(file, windowHash)) << text;
}

// Sets a file's time of last writing.
void Touch(const QString& path, const QDateTime& when) {
    QFile(path).open(QIODevice::WriteOnly);
    const timespec t[2] = {{when.toSecsSinceEpoch(), 0}, {when.toSecsSinceEpoch(), 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.toStdString().c_str(), t, 0), 0) << path.toStdString();
}

TEST(RecordedGames, AreKeptInTheDataFolderByDateAndTheLastTwentyStay) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    const QString folder = Recorder::folder();
    EXPECT_EQ(folder, home.path() + "/brisko/replays");
    ASSERT_TRUE(QDir().mkpath(folder));

    const QDateTime at(QDate(2026, 12, 13), QTime(18, 45, 22));
    const QString first = Recorder::newFileName(folder, at);
    EXPECT_EQ(first, folder + "/2026-12-13_18-45-22.bsk");
    Touch(first, at);
    EXPECT_EQ(Recorder::newFileName(folder, at), folder + "/2026-12-13_18-45-22-2.bsk");

    // 24 recorded games over a day, each last written when its name says,
    // and the player's own files, some named almost as the recorder names
    // them: the four oldest games go, the player's files stay.
    for (int i = 0; i < 23; ++i) {
        const QDateTime when = at.addSecs(-600 * (i + 1));
        Touch(Recorder::newFileName(folder, when), when);
    }
    const QStringList players = {"my best run.bsk",          "2020-01-01_00-00-0x.bsk",
                                 "2020-01-01_00-00-00-.bsk", "2020-01-01_00-00-00-2a.bsk",
                                 "2020-01-01 00-00-00.bsk",  "2020-01-01_00-00-00.txt"};
    for (const QString& n : players) Touch(folder + "/" + n, at.addYears(-7));
    // A folder and a link named as a recording are not the recorder's.
    ASSERT_TRUE(QDir().mkpath(folder + "/2001-01-01_00-00-00.bsk"));
    ASSERT_EQ(::symlink("/dev/null", (folder + "/2001-01-01_00-00-01.bsk").toStdString().c_str()), 0);
    Recorder::prune(folder, Recorder::kKept);
    const QStringList left = QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::System | QDir::NoDotAndDotDot);
    EXPECT_EQ(left.size(), Recorder::kKept + players.size() + 2);
    for (const QString& n : players) EXPECT_TRUE(left.contains(n)) << n.toStdString();
    EXPECT_TRUE(left.contains("2026-12-13_18-45-22.bsk"));
    EXPECT_TRUE(left.contains("2026-12-13_15-35-22.bsk"));  // the 19th before it
    EXPECT_FALSE(left.contains("2026-12-13_15-25-22.bsk"));
    qunsetenv("XDG_DATA_HOME");
}

// A clock set wrong, or games copied in, give names from the future: the
// new game, named by today's date, is never the one removed, whatever the
// dates and times of the others say.
TEST(RecordedGames, GamesFromTheFutureNeverPushOutTheNewOne) {
    const QDateTime now = QDateTime::currentDateTime();
    for (const bool futureTimes : {false, true}) {
        SCOPED_TRACE(futureTimes ? "written in the future" : "named in the future");
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        for (int i = 0; i < 25; ++i) {
            const QDateTime named = now.addYears(50).addSecs(i);
            Touch(Recorder::newFileName(dir.path(), named), futureTimes ? named : now.addDays(-1 - i));
        }
        const QString current = Recorder::newFileName(dir.path(), now);
        Touch(current, now);
        Recorder::prune(dir.path(), Recorder::kKept, current);
        const QStringList left = QDir(dir.path()).entryList(QDir::Files);
        EXPECT_EQ(left.size(), Recorder::kKept);
        EXPECT_TRUE(QFile::exists(current));
    }
}

// A game gets its file once it is played: nothing for the title card and
// the interlude (a launch where nobody played leaves no file), a file from
// the first move in a level. File > New closes it, checked; the next game
// played gets a file of its own. Each plays back to the end of its game.
TEST(RecordedGames, OneFileForEachGamePlayedAndNoneWithoutPlay) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    GameWindow w;
    auto owned = std::make_unique<Recorder>(w.game());
    Recorder* r = owned.get();
    int named = 0;
    QStringList added;
    r->keepGames([&] { return dir.filePath(QStringLiteral("game%1.bsk").arg(++named)).toStdString(); },
                 [&](const std::string& file) { added << QString::fromStdString(file); });
    w.setRecorder(std::move(owned));
    w.setWallClockRunning(false);
    w.start();
    QWidget* view = &w.view();
    const auto play = [&] {
        w.advanceTo(w.game().clock.now() + 500);
        QTest::keyClick(view, Qt::Key_Space);  // the title card
        w.advanceTo(w.game().clock.now() + 500);
        QTest::keyClick(view, Qt::Key_Space);  // the interlude
        w.advanceTo(w.game().clock.now() + 500);
        EXPECT_EQ(added.size(), named) << "not played yet";
        QTest::keyClick(view, Qt::Key_6, Qt::KeypadModifier);
        w.advanceTo(w.game().clock.now() + 700);
        QTest::keyClick(view, Qt::Key_8, Qt::KeypadModifier);
        w.advanceTo(w.game().clock.now() + 700);
    };
    play();
    ASSERT_EQ(added, QStringList{dir.filePath("game1.bsk")});
    const std::uint64_t firstGame = brisko::StateHash(w.game());
    w.menuAction("mnunew")->trigger();
    EXPECT_EQ(r->files(), std::vector<std::string>{}) << "the first game's file is closed";
    play();
    ASSERT_EQ(added, (QStringList{dir.filePath("game1.bsk"), dir.filePath("game2.bsk")}));
    r->finish();
    EXPECT_TRUE(ReplaysToHash(dir.filePath("game1.bsk"), firstGame));
    EXPECT_TRUE(ReplaysToHash(dir.filePath("game2.bsk"), brisko::StateHash(w.game())));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);
}

// The window decides where a key goes before the ticks it waited for; when
// those ticks moved the focus, the key is written as the handler it reached.
TEST(RecordedGames, AKeyGoesWhereTheWindowSentIt) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    GameWindow w;
    Recorder* recorder = RecordInto(w, dir.filePath("keys.bsk"));
    ASSERT_TRUE(recorder);
    Recorder& r = *recorder;
    w.setWallClockRunning(false);
    w.start();  // the title card: NEXT has the focus
    using K = brisko::desktop::PlayerInput::Kind;
    r.input({K::Key, ' ', {}, &w.game().cmdgo, true});     // pressed NEXT, as a key there does
    r.input({K::Key, '6', {}, &w.game().clicker, false});  // sent to the key button before NEXT showed
    r.input({K::Key, 13, {}, &w.game().cmdgo, true});      // pressed NEXT
    r.input({K::Key, ' ', {}, &w.game().clicker, false});  // thrown, not pressed
    r.input({K::Key, 'x', {}, &w.game().clicker, false});  // no use to the game: left out
    r.finish();
    const std::string text = ReadAll(dir.filePath("keys.bsk"));
    EXPECT_NE(text.find("\nkey space\ncall clicker_KeyPress 54\nkey enter\ncall clicker_KeyPress 32\n# the end\n"),
              std::string::npos)
        << text;
    EXPECT_EQ(brisko::script::ReadReplay(dir.filePath("keys.bsk").toStdString()).error, "");
}

// A program killed in the middle of a level leaves whole lines up to the last
// check: a replay that plays and holds.
TEST(RecordedGames, AKilledGameLeavesAReplayUpToItsLastCheck) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath("killed.bsk");
    GameWindow w;
    ASSERT_TRUE(RecordInto(w, file));
    w.setWallClockRunning(false);
    w.start();
    // Inputs since the check at start-up, far more than a file's buffer holds.
    w.setMessageBoxHook([](const QString&, const QString&) {});
    for (int i = 1; i <= 1500; ++i) {
        w.advanceTo(i * 10);
        w.menuAction("mnuKeys")->trigger();
    }
    w.recorder()->sync();
    const std::string atStart = ReadAll(file);
    EXPECT_EQ(atStart.find("wait"), std::string::npos) << "lines since the last check are on disk:\n" << atStart;
    const auto replay = brisko::script::ReadReplay(file.toStdString());
    ASSERT_EQ(replay.error, "");
    std::ostringstream out;
    const auto r = brisko::script::RunFile(file.toStdString(), out);
    EXPECT_EQ(r.failed, 0) << out.str();
    EXPECT_EQ(r.passed, 4);
}

// A place that is no file for a recording, or a disk that refuses it, costs
// a line on standard error, never the game.
TEST(RecordedGames, APlaceThatIsNoFileIsRefusedAndTheGameGoesOn) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString fifo = dir.filePath("fifo.bsk"), link = dir.filePath("link.bsk"), target = dir.filePath("mine.txt");
    ASSERT_EQ(::mkfifo(fifo.toStdString().c_str(), 0600), 0);
    {
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("the player's own file\n");
    }
    ASSERT_TRUE(QFile::link(target, link));
    struct Case {
        std::string path;
        const char* says;
    } cases[] = {
        {"/nonexistent-folder/game.bsk", "No such file or directory"},
        {"/dev/full", "is a device, not a file"},
        {fifo.toStdString(), "is a FIFO, not a file"},
        {link.toStdString(), "is a symbolic link"},
        {dir.path().toStdString(), "is a folder, not a file"},
    };
    GameWindow w;
    auto recorder = std::make_unique<Recorder>(w.game());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(recorder->addFile(c.path));
        const std::string err = ::testing::internal::GetCapturedStderr();
        const std::string says = "brisko: cannot record the game in " + c.path + ": ";
        EXPECT_EQ(err.rfind(says, 0), 0u) << err;
        EXPECT_NE(err.find(c.says, says.size()), std::string::npos) << err;
        EXPECT_EQ(err.find('\n'), err.size() - 1) << "one line: " << err;
    }
    EXPECT_TRUE(recorder->files().empty());
    w.setRecorder(std::move(recorder));
    w.setWallClockRunning(false);
    w.start();
    w.advanceTo(3000);
    EXPECT_EQ(w.game().clock.now(), 3000);
    EXPECT_FALSE(w.hasQuit());
    EXPECT_EQ(ReadAll(target), "the player's own file\n");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot).size(), 3)
        << "nothing new beside them";
}

// A disk that fills in the middle of a game: each check writes the whole
// file anew, so the write that fails leaves the file as it was at the check
// before, a replay that plays up to there; it is said once, and play goes on.
// The disk fills for real: this process may write files no larger than a
// few kilobytes (RLIMIT_FSIZE), as a small file system would allow.
TEST(RecordedGames, ADiskThatFillsLeavesTheGameUpToItsLastCheck) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath("game.bsk");
    GameWindow w;
    ASSERT_TRUE(RecordInto(w, file));
    w.setWallClockRunning(false);
    w.setMessageBoxHook([](const QString&, const QString&) {});
    w.start();
    qint64 t = 0;
    // Time passes a little at a time, every tick on time.
    const auto live = [&w, &t](qint64 ms) {
        for (const qint64 end = t + ms; t < end;) w.advanceTo(t += 10);
    };
    const brisko::desktop::PlayerInput next{brisko::desktop::PlayerInput::Kind::Next, 0, {}};
    for (int i = 0; i < 2; ++i) {  // the title card, the story, then play
        live(500);
        ASSERT_TRUE(w.callGame([&w] { brisko::script::PressNext(w.game()); }, &next));
    }
    live(500);
    ASSERT_TRUE(w.game().tmrmove.Enabled());

    constexpr rlim_t kRoom = 3000;
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = before;
    small.rlim_cur = kRoom;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    ::testing::internal::CaptureStderr();
    std::string lastGood;  // the file after the last check that was written
    for (int round = 0; round < 4; ++round) {
        for (int i = 0; i < 40; ++i) {
            live(40);
            w.menuAction("mnuKeys")->trigger();
        }
        w.menuAction("mnuDie")->trigger();  // a life lost: a check
        live(3000);
        if (w.game().cmdgo.Visible) {
            ASSERT_TRUE(w.callGame([&w] { brisko::script::PressNext(w.game()); }, &next));
        }
        live(500);
        w.recorder()->sync();
        const std::string now = ReadAll(file);
        if (now.size() > lastGood.size()) lastGood = now;
    }
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldSignal);
    const std::string err = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(ReadAll(file), lastGood) << "the file is as it was at its last check";
    EXPECT_LE(lastGood.size(), kRoom);
    EXPECT_GT(lastGood.size(), 500u) << "some checks were written before the disk filled";
    const std::string says = "brisko: Could not keep " + file.toStdString() + " (cannot be written: ";
    EXPECT_EQ(err.find(says), 0u) << err << "\nfile: " << lastGood.size() << " bytes";
    EXPECT_EQ(err.find("brisko:", 1), std::string::npos) << "said once: " << err;
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1) << "no half-written file left";
    EXPECT_TRUE(Plays(file));
    EXPECT_FALSE(w.hasQuit());
}

// A recording never passes the bounds of a replay: at the game time a
// replay may hold, or its size, it ends with its checks, says so once, and
// the file plays to the state the game was in there.
TEST(RecordedGames, EndAtTheBoundsOfAReplay) {
    using brisko::script::kLargestScriptBytes;
    using brisko::script::kLongestPlayMs;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    {
        // Behind the title card the window sleeps and plays every tick it
        // slept through, on time: the waits grow, an hour to a line.
        SCOPED_TRACE("game time");
        const QString file = dir.filePath("long.bsk");
        GameWindow w;
        Recorder* r = RecordInto(w, file);
        ASSERT_TRUE(r);
        qint64 wall = 0;
        w.setWallClockSource([&wall] { return wall; });
        w.setMessageBoxHook([](const QString&, const QString&) {});
        w.start();
        ::testing::internal::CaptureStderr();
        brisko::desktop::testing::WakeUntil(w, wall, kLongestPlayMs + 60 * 1000);
        w.menuAction("mnuKeys")->trigger();
        r->finish();
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(err,
                  "brisko: the game is recorded no further: a replay holds at most 12 hours of play (the game "
                  "goes on)\n");
        EXPECT_GE(w.game().clock.now(), kLongestPlayMs) << "the game went on";
        const std::string text = ReadAll(file);
        EXPECT_EQ(text.find("menu mnuKeys"), std::string::npos) << "nothing after the end";
        EXPECT_NE(text.find("\nwait 3600000\nwait 3600000\n"), std::string::npos) << "an hour a line at most";
        EXPECT_TRUE(Plays(file));
    }
    {
        SCOPED_TRACE("size");
        const QString file = dir.filePath("large.bsk");
        GameWindow w;
        Recorder* r = RecordInto(w, file);
        ASSERT_TRUE(r);
        w.setWallClockRunning(false);
        w.start();
        ::testing::internal::CaptureStderr();
        using K = brisko::desktop::PlayerInput::Kind;
        for (std::size_t i = 0; i < kLargestScriptBytes / 6 + 10; ++i) r->input({K::Key, '6', {}, nullptr, false});
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(err, "brisko: the game is recorded no further: a replay holds at most 8 MB (the game goes on)\n");
        const std::string text = ReadAll(file);
        EXPECT_LE(text.size(), kLargestScriptBytes);
        EXPECT_GT(text.size(), kLargestScriptBytes - 5000);
        EXPECT_TRUE(ReplaysToHash(file, brisko::StateHash(w.game()), 8));
        for (int i = 0; i < 1000; ++i) r->input({K::Key, '6', {}, nullptr, false});
        r->finish();
        EXPECT_EQ(ReadAll(file), text) << "nothing after the end";
    }
}

}  // namespace

int main(int argc, char** argv) { return brisko::desktop::testing::RunQtTests(argc, argv); }
