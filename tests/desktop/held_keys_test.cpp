// Smooth walking: a walk or climb key held down walks on every movement tick
// from the first, whatever the keyboard's repeat does, with key events at
// uneven times on a wall clock the test sets; and what the game was typed is
// an ordinary replay.
#include <QKeyEvent>
#include <QMenu>
#include <vector>

#include "shell/heldkeys.h"
#include "desktop_fixture.h"
#include "game/codes.h"
#include "game/state_dump.h"

namespace {

using brisko::desktop::GameWindow;
using brisko::shell::HeldKeys;

TEST(HeldKeys, TheNewestKeyHeldWinsAndOnlyWalkKeysAreHeld) {
    HeldKeys h;
    EXPECT_TRUE(h.press(1, '6', false));
    EXPECT_FALSE(h.beforeMoveTick()) << "the press itself was typed for this tick";
    EXPECT_EQ(h.beforeMoveTick(), '6');
    EXPECT_FALSE(h.press(1, '6', true)) << "the system's repeat is not typed";
    EXPECT_TRUE(h.press(2, '4', false));
    EXPECT_FALSE(h.beforeMoveTick());
    EXPECT_EQ(h.beforeMoveTick(), '4');
    h.release(2, true);
    EXPECT_EQ(h.beforeMoveTick(), '4') << "a repeat's own release changes nothing";
    h.release(2, false);
    EXPECT_EQ(h.beforeMoveTick(), '6') << "the key held before takes over at once";
    EXPECT_TRUE(h.press(3, '0', false));
    EXPECT_TRUE(h.press(3, '0', true)) << "jump keeps its own repeat";
    EXPECT_TRUE(h.press(4, ' ', true));
    EXPECT_EQ(h.beforeMoveTick(), '6');
    h.releaseAll();
    EXPECT_FALSE(h.holding());
    EXPECT_FALSE(h.beforeMoveTick());

    h.setEnabled(false);
    EXPECT_TRUE(h.press(1, '6', false));
    EXPECT_TRUE(h.press(1, '6', true)) << "turned off, the repeat rules";
    EXPECT_FALSE(h.holding());
}

// Level 1 in play on a wall clock the test sets; every movement tick logs
// where Brisko stands, and every character the game is typed is logged with
// its game time.
struct HeldInPlay : brisko::desktop::testing::HandClockWindow {
    // Brisko's Left before the first movement tick logged, then after each.
    std::vector<float> lefts;
    std::vector<std::pair<std::int64_t, std::int16_t>> typed;

    void SetUp() override {
        HandClockWindow::SetUp();
        ASSERT_TRUE(w.callGame([this] { f.cmdgo_Click(); }));  // the introduction
        ASSERT_TRUE(w.callGame([this] { f.cmdgo_Click(); }));  // level 1
        // Let him land where the level puts him.
        Until(wall + 1000);
        lefts.push_back(f.brisko.Left);
        auto move = f.tmrmove.onTimer;
        f.tmrmove.onTimer = [this, move] {
            move();
            lefts.push_back(f.brisko.Left);
        };
        auto key = f.clicker.onKeyPress;
        f.clicker.onKeyPress = [this, key](std::int16_t c) {
            typed.emplace_back(f.clock.now(), c);
            key(c);
        };
    }
    void Key(QEvent::Type type, int key, const QString& text, bool repeat) {
        QKeyEvent e(type, key, Qt::KeypadModifier, text, repeat);
        QApplication::sendEvent(&w.view(), &e);
    }
    void Press(qint64 t, int key, const QString& text, bool repeat = false) {
        Until(t);
        Key(QEvent::KeyPress, key, text, repeat);
    }
    void Release(qint64 t, int key, const QString& text) {
        Until(t);
        Key(QEvent::KeyRelease, key, text, false);
    }
    // The system's repeat under X: a release and a press, both marked.
    void Repeat(qint64 t, int key, const QString& text) {
        Until(t);
        Key(QEvent::KeyRelease, key, text, true);
        Key(QEvent::KeyPress, key, text, true);
    }
    // Where the log stands: the ticks after a mark are the ones logged
    // after it was taken.
    std::size_t Mark() const { return lefts.size(); }
    // The steps of the ticks between two marks, in 50-twip steps (+1 right,
    // -1 left).
    std::vector<int> Steps(std::size_t from, std::size_t to) const {
        std::vector<int> out;
        for (std::size_t i = std::max<std::size_t>(from, 1); i < to && i < lefts.size(); ++i)
            out.push_back(static_cast<int>((lefts[i] - lefts[i - 1]) / 50));
        return out;
    }
    std::vector<int> Steps(std::size_t from = 1) const { return Steps(from, lefts.size()); }
    static std::vector<int> All(std::size_t n, int step) { return std::vector<int>(n, step); }
    // The same characters typed at the same game times into a game played
    // tick by tick ends in the same state.
    void ExpectAnOrdinaryReplay() {
        GameWindow replay;
        replay.setWallClockRunning(false);
        replay.start();
        brisko::frmBrisko& r = replay.game();
        ASSERT_TRUE(replay.callGame([&r] { r.cmdgo_Click(); }));
        ASSERT_TRUE(replay.callGame([&r] { r.cmdgo_Click(); }));
        for (const auto& [at, c] : typed) {
            ASSERT_TRUE(replay.callGame([&r, at = at, c = c] {
                r.clock.advanceTo(at);
                if (const auto route = r.scene.routeKey(c)) route();
            }));
        }
        ASSERT_TRUE(replay.callGame([&r, this] { r.clock.advanceTo(f.clock.now()); }));
        EXPECT_EQ(brisko::StateDump(r), brisko::StateDump(f));
    }
};

TEST_F(HeldInPlay, AHeldSixWalksOneStepPerMovementTickFromTheFirst) {
    ASSERT_TRUE(f.tmrmove.Enabled());
    const qint64 t0 = wall + 13;
    Press(t0, Qt::Key_6, "6");
    const std::size_t pressed = Mark();
    // The keyboard's repeat: 660 ms of nothing, then uneven repeats.
    for (qint64 t : {673, 705, 748, 771, 809, 843}) Repeat(t0 + t, Qt::Key_6, "6");
    Release(t0 + 871, Qt::Key_6, "6");
    const std::size_t released = Mark();
    Until(t0 + 1300);

    ASSERT_EQ(released - pressed, 17u) << "871 ms held: 17 movement ticks";
    EXPECT_EQ(Steps(pressed, released), All(17, 1)) << "a step on every tick held, from the first";
    EXPECT_EQ(Steps(released), All(Mark() - released, 0)) << "let go, he stands";
    EXPECT_EQ(typed.size(), 17u) << "one character for every tick held, the repeats none";
    for (const auto& [at, c] : typed) EXPECT_EQ(c, '6');
    ExpectAnOrdinaryReplay();
}

TEST_F(HeldInPlay, TurnedOffTheKeyboardsRepeatRules) {
    w.heldKeys().setEnabled(false);
    const qint64 t0 = wall + 13;
    Press(t0, Qt::Key_6, "6");
    for (qint64 t : {673, 705, 748}) Repeat(t0 + t, Qt::Key_6, "6");
    Release(t0 + 760, Qt::Key_6, "6");
    Until(t0 + 900);
    int walked = 0;
    for (int step : Steps()) walked += step;
    EXPECT_EQ(walked, 4) << "one step for each character: the press and three repeats";
}

TEST_F(HeldInPlay, TwoKeysHeldAndOneReleased) {
    const qint64 t0 = wall + 7;
    Press(t0, Qt::Key_6, "6");
    const std::size_t six = Mark();
    Press(t0 + 233, Qt::Key_4, "4");  // held together: the newest wins
    const std::size_t four = Mark();
    Repeat(t0 + 233 + 660, Qt::Key_4, "4");
    Release(t0 + 941, Qt::Key_4, "4");  // the 6 still held walks on
    const std::size_t fourUp = Mark();
    Release(t0 + 1188, Qt::Key_6, "6");
    const std::size_t sixUp = Mark();
    Until(t0 + 1400);
    ASSERT_GE(four - six, 4u);
    ASSERT_GE(fourUp - four, 13u);
    ASSERT_GE(sixUp - fourUp, 4u);
    EXPECT_EQ(Steps(six, four), All(four - six, 1)) << "right";
    EXPECT_EQ(Steps(four, fourUp), All(fourUp - four, -1)) << "left while both are held";
    EXPECT_EQ(Steps(fourUp, sixUp), All(sixUp - fourUp, 1)) << "right again at once";
    EXPECT_EQ(Steps(sixUp), All(Mark() - sixUp, 0)) << "both up";
    ExpectAnOrdinaryReplay();
}

TEST_F(HeldInPlay, AHeldKeyAcrossAPause) {
    const qint64 t0 = wall + 19;
    Press(t0, Qt::Key_6, "6");
    const std::size_t pressed = Mark();
    Press(t0 + 301, Qt::Key_Escape, "\x1b");
    ASSERT_TRUE(f.lblPause.Visible);
    const std::size_t paused = Mark();
    EXPECT_EQ(Steps(pressed, paused), All(paused - pressed, 1));
    const float where = f.brisko.Left;
    for (qint64 t : {673, 1207, 1801}) Repeat(t0 + t, Qt::Key_6, "6");
    Until(t0 + 2000);
    EXPECT_EQ(lefts.size(), paused) << "no movement tick while paused";
    EXPECT_EQ(f.brisko.Left, where) << "nor a repeat typed";
    Press(t0 + 2011, Qt::Key_Escape, "\x1b");
    ASSERT_FALSE(f.lblPause.Visible);
    Release(t0 + 2400, Qt::Key_6, "6");
    EXPECT_EQ(Steps(paused), All(Mark() - paused, 1)) << "every tick after the pause, from the first";
    EXPECT_GE(Mark() - paused, 7u);
    ExpectAnOrdinaryReplay();
}

TEST_F(HeldInPlay, AKeyLetGoWhileAMenuHadTheKeyboardStopsWalking) {
    const qint64 t0 = wall + 11;
    Press(t0, Qt::Key_6, "6");
    Until(t0 + 300);
    QMenu* options = w.menuAction("mnuOptions")->menu();
    options->popup(QPoint(10, 10));
    // The key comes up while the menu has the keyboard: the game never sees it.
    wall += 800;
    options->hide();
    const std::size_t closed = Mark();
    Until(wall + 500);
    EXPECT_GE(Mark() - closed, 9u);
    EXPECT_EQ(Steps(closed), All(Mark() - closed, 0)) << "no walking on after the menu";
}

}  // namespace

int main(int argc, char** argv) { return brisko::desktop::testing::RunQtTests(argc, argv); }
