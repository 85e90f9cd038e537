// The window around the game: caption and size, the menu bar, the timer that
// drives the game clock, message boxes and quitting.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <vector>

#include "desktop_fixture.h"

namespace {

using brisko::desktop::GameWindow;
using brisko::desktop::testing::Started;

TEST_F(Started, OpensAtItsZoomAndThePlayerMayResizeIt) {
    EXPECT_EQ(w.windowTitle(), " The Adventures of Brisko the Squirrel...");
    // The window opens at 1x zoom, so the view's pixel size is the drawing area in twips at the
    // usual 15 twips per pixel: 8900/15 ≈ 593 and 8100/15 = 540.
    EXPECT_EQ(w.view().size(), QSize(593, 540)) << "8900 x 8100 twips of drawing area";
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_NE(w.minimumSize(), w.maximumSize()) << "the player can resize it";
    // The window's height is the view plus the menu bar and nothing else, so any extra bar or
    // margin below the view breaks this check.
    EXPECT_EQ(w.size().height(), 540 + w.menuBar()->height());

    // A drawing area of another size: the window follows at its zoom.
    w.SetWindowSize(9600, 9000);
    // Lets the queued resize reach the view before its sizes are read.
    QApplication::processEvents();
    EXPECT_EQ(w.view().sceneSize(), QSize(633, 560));
    EXPECT_EQ(w.view().size(), QSize(633, 560));
    // A NaN and out-of-range sizes must not reach the scene; the check below only asks that the
    // width ends up somewhere between 1 and 4096 pixels.
    w.SetWindowSize(std::numeric_limits<float>::quiet_NaN(), 9000);
    w.SetWindowSize(-1e9f, 1e30f);
    EXPECT_EQ(w.view().sceneSize().width() >= 1 && w.view().sceneSize().width() <= 4096, true)
        << "absurd sizes stay sane";
}

TEST_F(Started, NextButtonAndReadOutsShowWhole) {
    // The visible area in view pixels, from the top-left corner to the view's current size; Px
    // maps each scene object into the same pixels.
    const QRect area(QPoint(0, 0), w.view().size());
    for (const forms::SceneObject* o : {&f.cmdgo, &f.txtnuts, &f.txtlives, &f.txtScore, &f.txtLevel, &f.lblnuts,
                                        &f.lbllives, &f.lblScore, &f.lblLevel})
        EXPECT_TRUE(area.contains(brisko::desktop::testing::Px(*o)))
            << o->name() << " at " << brisko::desktop::testing::Px(*o).bottom() << " is cut off by the bottom edge "
            << area.bottom();
}

// One menu as the player sees it: captions with access keys, shortcuts,
// separators ("-") and submenus ("1..11" for the level list).
std::vector<std::string> Describe(const QMenu* menu) {
    // Each action becomes one string: its caption with access keys, then its shortcut, then ">N"
    // with N the number of submenu items, then "(off)" if it is disabled. For example, a disabled
    // Zoom In with Ctrl++ reads "Zoom &In Ctrl++ (off)".
    std::vector<std::string> v;
    for (const QAction* a : menu->actions()) {
        std::string s = a->isSeparator() ? "-" : a->text().toStdString();
        if (!a->shortcut().isEmpty()) s += " " + a->shortcut().toString().toStdString();
        if (a->menu()) s += " >" + std::to_string(a->menu()->actions().size());
        if (!a->isEnabled()) s += " (off)";
        v.push_back(s);
    }
    return v;
}

TEST_F(Started, MenuBarFollowsTheGameMenus) {
    std::vector<std::string> bar;
    for (const QAction* a : w.menuBar()->actions()) bar.push_back(a->text().toStdString());
    // Only the top-level captions are compared here; their contents are checked one menu at a time
    // below.
    EXPECT_EQ(bar, (std::vector<std::string>{"&File", "&Options", "&View", "&Information"}));
    using V = std::vector<std::string>;
    const auto* view = w.findChild<QMenu*>("mnuView");
    ASSERT_NE(view, nullptr);
    // Zoom In and Out greyed at their ends (the tests' screen takes 1x
    // alone), the zoom in use read out under them.
    EXPECT_EQ(Describe(view), (V{"&Sound Ctrl+M", "-", "Smooth &Walking", "&Pause When Away", "-",
                                 "Zoom &In Ctrl++ (off)", "Zoom &Out Ctrl+- (off)", "&Actual Size Ctrl+0",
                                 "Zoom in use: 1\u00d7 (off)", "W&hole Zoom Only", "&Full Screen F11", "-",
                                 "&Controls...", "-", "&Rewind", "Level &Timer"}));
    // Indices 0, 2 and 3 are Sound, Smooth Walking and Pause When Away in the list above; the
    // separator at index 1 is skipped.
    for (int i : {0, 2, 3}) {
        EXPECT_TRUE(view->actions()[i]->isCheckable());
        EXPECT_TRUE(view->actions()[i]->isChecked()) << "on until the player turns it off";
    }
    // The game's items keep their order; the desktop's own come after them.
    EXPECT_EQ(Describe(w.menuAction("mnuFile")->menu()),
              (V{"&New Ctrl+N", "-", "E&xit Ctrl+X", "-", "&Open Replay...", "-", "&Continue (off)"}));
    // Exit answers to Ctrl+Q as well as its listed Ctrl+X, and Describe shows only the first
    // shortcut.
    EXPECT_EQ(w.menuAction("mnuExit")->shortcuts(), (QList<QKeySequence>{QKeySequence("Ctrl+X"), QKeySequence("Ctrl+Q")}));
    EXPECT_EQ(Describe(w.menuAction("mnuOptions")->menu()), (V{"&Die Ctrl+D", "&Jump to Level >11", "-", "&Ghost"}));
    EXPECT_EQ(Describe(w.menuAction("mnuJump")->menu()), (V{"1", "2 (off)", "3 (off)", "4 (off)", "5 (off)", "6 (off)",
                                                            "7 (off)", "8 (off)", "9 (off)", "10 (off)", "11 (off)"}));
    EXPECT_EQ(Describe(w.menuAction("mnuInfo")->menu()),
              (V{"Int&roduction", "&Keys", "&Enemies", "&Puzzles", "&Credits", "-", "&Best Scores"}));
    ASSERT_NE(w.menuAction("mnuBreak1"), nullptr);
    EXPECT_TRUE(w.menuAction("mnuBreak1")->isSeparator());

    // The game's level item changes inside Do, and the desktop action named "mnuLevel(2)" must
    // pick up that change without the test touching the action.
    Do([this] { f.mnuLevel[2].setEnabled(true); });
    EXPECT_TRUE(w.menuAction("mnuLevel(2)")->isEnabled()) << "the level list follows the game";
    EXPECT_FALSE(w.menuAction("mnuLevel(3)")->isEnabled());
}

TEST_F(Started, ChoosingAMenuCommandRunsTheGameHandler) {
    std::vector<std::string> chosen;
    // Every game menu handler is replaced with a recorder, so the test sees which handlers ran and
    // in what order.
    for (forms::MenuItem* m : f.scene.menus()) m->onClick = [&chosen, m] { chosen.push_back(m->name()); };
    w.menuAction("mnuDie")->trigger();
    w.menuAction("mnuLevel(1)")->trigger();
    // Level 7 is disabled, so triggering it does nothing, and that is why it is missing from the
    // expected list.
    w.menuAction("mnuLevel(7)")->trigger();  // not reached yet
    w.menuAction("mnuKeys")->trigger();
    EXPECT_EQ(chosen, (std::vector<std::string>{"mnuDie", "mnuLevel(1)", "mnuKeys"}));

    // The shortcuts work from the keyboard.
    w.show();
    // Keyboard shortcuts only reach an active window, so the test waits for activation before
    // sending keys.
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QTest::keyClick(&w.view(), Qt::Key_D, Qt::ControlModifier);
    QTest::keyClick(&w.view(), Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(chosen, (std::vector<std::string>{"mnuDie", "mnuLevel(1)", "mnuKeys", "mnuDie", "mnunew"}));
}

TEST_F(Started, WithTheWallClockStoppedOnlyAdvanceToMovesTime) {
    int ticks = 0;
    // tmrbunnys fires every 50 ms on the game clock: stepping to 1000 ms in 10 ms steps gives
    // 1000/50 = 20 ticks.
    f.tmrbunnys.onTimer = [&ticks] { ++ticks; };
    EXPECT_FALSE(w.timerArmed());
    QTest::qWait(120);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(f.clock.now(), 0);
    for (int ms = 10; ms <= 1000; ms += 10) w.advanceTo(ms);
    EXPECT_EQ(ticks, 20);
    // Jumping from 1000 to 5000 ms passes 80 intervals, but the timer fires only once.
    w.advanceTo(5000);
    EXPECT_EQ(ticks, 21) << "a late timer fires once, not in a burst";
    EXPECT_EQ(f.clock.now(), 5000);

    // Back on the wall clock, time goes on from where the game is.
    w.setWallClockRunning(true);
    EXPECT_TRUE(w.timerArmed());
    // Turning the wall clock back on starts it from the game's time (5000), not from zero or the
    // real elapsed time.
    EXPECT_GE(w.wallTime(), 5000);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticks >= 23; }, 5000));
    // Two more ticks after the 21st at 50 ms each put the clock at 5000 + 2 × 50 = 5100 or later.
    EXPECT_GE(f.clock.now(), 5100);
}

TEST(WallClock, DrivesTheGameAndSleepsWhenNoTimerRuns) {
    GameWindow w;
    brisko::frmBrisko& f = w.game();
    std::vector<std::int64_t> ticks;
    f.tmrbunnyz.onTimer = [&] { ticks.push_back(f.clock.now()); };
    EXPECT_FALSE(w.timerArmed()) << "nothing runs before start-up";
    w.start();
    EXPECT_TRUE(w.timerArmed());
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticks.size() >= 3; }, 5000));
    // A late tick keeps the timer's rhythm; ticks never pile up at one moment.
    for (std::size_t i = 1; i < ticks.size(); ++i) EXPECT_GT(ticks[i], ticks[i - 1]);
    // The game clock never runs ahead of the wall clock that drives it.
    EXPECT_LE(f.clock.now(), w.wallTime());

    // callGame runs the lambda as game code and returns whether it ran. Turning off the game's
    // timers and tmrdelay leaves nothing enabled, so the window's own timer goes idle.
    ASSERT_TRUE(w.callGame([&] {
        f.TimeOff();
        f.tmrdelay.setEnabled(false);
    }));
    EXPECT_FALSE(w.timerArmed()) << "with no timer running nothing is armed";
    ASSERT_TRUE(w.callGame([&] { f.TimeOn(); }));
    EXPECT_TRUE(w.timerArmed());
}

TEST(MessageBox, IsARealModalBoxWhileTheGameWaits) {
    GameWindow w;
    brisko::frmBrisko& f = w.game();
    w.start();
    w.show();
    std::vector<std::int64_t> ticks;
    f.tmrbunnys.onTimer = [&] { ticks.push_back(f.clock.now()); };

    QString title, text;
    QMessageBox::StandardButtons buttons;
    // Starts as Warning so that reading NoIcon proves the box was found and its icon was read.
    QMessageBox::Icon icon = QMessageBox::Warning;
    // MsgBox blocks inside callGame until this click at about 300 ms, so the box is open for most
    // of that wait.
    QTimer::singleShot(300, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        title = box->windowTitle();
        text = box->text();
        buttons = box->standardButtons();
        icon = box->icon();
        box->button(QMessageBox::Ok)->click();
    });
    std::int64_t opened = 0, closed = 0;
    ASSERT_TRUE(w.callGame([&] {
        opened = f.clock.now();
        f.host.MsgBox("Keys", "KEYS: Use the NumPad arrows to move Brisko.");
        closed = w.wallTime();
    }));
    EXPECT_EQ(title, "Keys");
    EXPECT_EQ(text, "KEYS: Use the NumPad arrows to move Brisko.");
    EXPECT_EQ(buttons, QMessageBox::Ok);
    EXPECT_EQ(icon, QMessageBox::NoIcon);
    // The box stayed open until the 300 ms click, so at least about 250 ms pass between opening
    // and closing.
    EXPECT_GE(closed - opened, 250);

    std::vector<std::int64_t> after;
    // Waits until at least two ticks have come after the box closed, because the spacing check on
    // the last line needs two of them.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            after.clear();
            for (std::int64_t t : ticks)
                if (t >= closed) after.push_back(t);
            return after.size() >= 2;
        },
        5000));
    for (std::int64_t t : ticks) EXPECT_FALSE(t > opened && t < closed) << "a tick ran inside the open box at " << t;
    // A 50 ms gap is one tmrbunnys interval, so the time lost while the box was open was not
    // replayed as a run of ticks.
    EXPECT_GE(after[1] - after[0], 50) << "after the box, time catches up in one tick, not a burst";
}

TEST_F(Started, AHookCanTakeTheMessageBoxes) {
    std::vector<std::pair<QString, QString>> boxes;
    // With a hook set, message boxes go to the hook instead of opening, and the game goes on
    // without waiting.
    w.setMessageBoxHook([&](const QString& c, const QString& t) { boxes.emplace_back(c, t); });
    Do([this] {
        f.host.MsgBox("", "The Level Jump feature can only be used when on LEVEL 1");
        f.host.MsgBox("Credits", "CREDITS: ...");
    });
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].first, "Brisko") << "a box without a caption carries the program's name";
    EXPECT_EQ(boxes[1].first, "Credits");
}

TEST(Quit, EndsTheProgramAtOnce) {
    GameWindow w;
    brisko::frmBrisko& f = w.game();
    w.start();
    w.show();
    int keys = 0, ticks = 0;
    bool handlerFinished = false;
    f.clicker.onKeyPress = [&](std::int16_t) { ++keys; };
    f.tmrbunnys.onTimer = [&] { ++ticks; };
    // Quit is called from inside the event loop, as a game handler would call it.
    QTimer::singleShot(0, [&] {
        w.callGame([&] {
            f.host.Quit();
            handlerFinished = true;
        });
    });
    QTimer safety;
    safety.setSingleShot(true);
    // If Quit never ends the loop, exec returns 99 after 10 s, so the test fails instead of
    // hanging.
    QObject::connect(&safety, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    safety.start(10000);
    EXPECT_EQ(QApplication::exec(), 0) << "the event loop ended through Quit";
    safety.stop();

    // Quit returns to its caller, so the rest of the handler still runs.
    EXPECT_TRUE(handlerFinished);
    EXPECT_TRUE(w.hasQuit());
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(w.timerArmed());
    const int ticksAtQuit = ticks;
    // After quitting, waiting, keys, menu commands and callGame must not run any more game code.
    QTest::qWait(150);
    QTest::keyClick(&w.view(), Qt::Key_6);
    w.menuAction("mnuDie")->trigger();
    EXPECT_FALSE(w.callGame([] {}));
    EXPECT_EQ(ticks, ticksAtQuit) << "no game event after quitting";
    EXPECT_EQ(keys, 0);
}

TEST(Quit, ClosingTheWindowEndsTheGame) {
    GameWindow w;
    w.start();
    w.show();
    EXPECT_TRUE(w.timerArmed());
    // Closing the window has the same effect as Quit: the timer is disarmed and game calls are
    // refused.
    w.close();
    EXPECT_TRUE(w.hasQuit());
    EXPECT_FALSE(w.timerArmed());
    EXPECT_FALSE(w.callGame([] {}));
}

}  // namespace

// RunQtTests wraps the test run so these tests have a Qt application and event loop.
int main(int argc, char** argv) { return brisko::desktop::testing::RunQtTests(argc, argv); }
