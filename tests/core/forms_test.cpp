// The windowing layer: change events, focus, drawing order and the clock.
#include "forms/forms.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using forms::Clock;
using forms::Kind;
using forms::Scene;
using forms::SceneObject;
using forms::Timer;

// The change handler runs inside the assignment, before it returns. It fires only when the new
// text differs as a string, so "1" and " 1" count as different texts.
TEST(TextBox, ChangeEventRunsInsideTheWriteAndOnlyOnARealChange) {
    Scene scene;
    SceneObject box(scene, "txt", Kind::TextBox, 0, 0, 10, 10, true);
    std::vector<std::string> seen;
    box.Text.onChange = [&] { seen.push_back(box.Text); };

    box.Text = "1";
    ASSERT_EQ(seen, std::vector<std::string>{"1"}) << "the handler must have run before the write returned";
    box.Text = "1";
    EXPECT_EQ(seen.size(), 1u) << "writing the same text again is no change";
    box.Text = " 1";
    EXPECT_EQ(seen.back(), " 1") << "texts are compared as texts";
    EXPECT_EQ(seen.size(), 2u);
}

// A write made from inside the handler fires the handler again, nested and at once. "100" is
// logged first, then "1", and the box ends up holding "1".
TEST(TextBox, AWriteFromInsideTheHandlerNestsSynchronously) {
    Scene scene;
    SceneObject box(scene, "txt", Kind::TextBox, 0, 0, 10, 10, true);
    std::vector<std::string> seen;
    box.Text.onChange = [&] {
        seen.push_back(box.Text);
        if (box.Text == "100") box.Text = "1";
    };
    box.Text = "100";
    EXPECT_EQ(seen, (std::vector<std::string>{"100", "1"}));
    EXPECT_EQ(box.Text.str(), "1");
}

// Geometry keeps exact float values. Moving a hidden object neither bumps the scene version nor
// marks any area dirty. Moving a visible object marks both its old and new rectangles, in that
// order, and writing an unchanged value bumps nothing.
TEST(Geometry, ValuesAreHeldExactlyAndOnlyVisibleChangesAreDirty) {
    Scene scene;
    SceneObject hidden(scene, "hitbox", Kind::Sprite, 0, 0, 600, 700, false);
    SceneObject shown(scene, "costume", Kind::Sprite, 0, 0, 675, 720, true);
    scene.takeDirty();
    const auto v0 = scene.version();

    hidden.Left = hidden.Left + 50;
    EXPECT_EQ(hidden.Left, 50.0f);
    EXPECT_EQ(scene.version(), v0) << "a hidden object moving changes nothing on screen";
    EXPECT_TRUE(scene.takeDirty().empty());

    shown.Left = 15.0f;
    const auto dirty = scene.takeDirty();
    ASSERT_EQ(dirty.size(), 2u) << "old and new rectangle";
    EXPECT_EQ(dirty[0], (forms::Rect{0, 0, 675, 720}));
    EXPECT_EQ(dirty[1], (forms::Rect{15, 0, 675, 720}));
    EXPECT_GT(scene.version(), v0);

    const auto v1 = scene.version();
    shown.Left = 15.0f;
    EXPECT_EQ(scene.version(), v1) << "writing the same value is no change";
}

TEST(Focus, LostFocusFiresOnTheButtonThatLosesIt) {
    Scene scene;
    SceneObject go(scene, "cmdgo", Kind::Button, 0, 0, 10, 10, true);
    SceneObject keys(scene, "clicker", Kind::Button, 0, 0, 10, 10, true);
    go.focusable = keys.focusable = true;
    scene.focusOrder = {&go, &keys};
    int lost = 0;
    // Only the key button has a lost-focus handler, so lost counts just the times the key button
    // lost the focus.
    keys.onLostFocus = [&] { ++lost; };

    keys.SetFocus();
    EXPECT_EQ(scene.focus(), &keys);
    // Giving the focus again to the button that already holds it is no loss, so the handler does
    // not fire.
    keys.SetFocus();
    EXPECT_EQ(lost, 0);
    go.SetFocus();
    EXPECT_EQ(lost, 1);
    EXPECT_EQ(scene.focus(), &go);

    // Hiding the focused button passes the focus on in focus order.
    go.Visible = false;
    // Hiding the button that holds the focus hands the focus to the next object in focusOrder, and
    // the key button's handler stays quiet because it gains the focus here.
    EXPECT_EQ(scene.focus(), &keys);
    EXPECT_EQ(lost, 1);
}

TEST(Focus, AHandlerMayTakeTheFocusBack) {
    Scene scene;
    SceneObject go(scene, "cmdgo", Kind::Button, 0, 0, 10, 10, false);
    SceneObject keys(scene, "clicker", Kind::Button, 0, 0, 10, 10, true);
    go.focusable = keys.focusable = true;
    scene.focusOrder = {&go, &keys};
    // When the key button loses the focus to a hidden NEXT button, its handler takes the focus
    // back at once. The focus therefore ends on the key button, not on the button that asked for
    // it.
    keys.onLostFocus = [&] {
        if (!go.Visible) keys.SetFocus();
    };
    keys.SetFocus();
    go.SetFocus();
    EXPECT_EQ(scene.focus(), &keys);
}

TEST(DrawingOrder, EveryObjectOnceAndBackToFrontIsTheReverse) {
    Scene scene;
    SceneObject a(scene, "a", Kind::Sprite, 0, 0, 1, 1, true);
    SceneObject b(scene, "b", Kind::Sprite, 0, 0, 1, 1, true);
    SceneObject c(scene, "c", Kind::Sprite, 0, 0, 1, 1, true);
    // setDrawingOrder takes names front to back, so "b","c","a" gives a back-to-front list of a,
    // c, b. The list must name every object exactly once: a missing name, a repeated name or an
    // unknown name throws std::logic_error.
    scene.setDrawingOrder({"b", "c", "a"});
    const auto order = scene.backToFront();
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[0], &a);
    EXPECT_EQ(order[2], &b);
    EXPECT_THROW(scene.setDrawingOrder({"b", "c"}), std::logic_error);
    EXPECT_THROW(scene.setDrawingOrder({"b", "c", "a", "b"}), std::logic_error);
    EXPECT_THROW(scene.setDrawingOrder({"b", "c", "x"}), std::logic_error);
}

// The keyboard: a NEXT-like button that is pressed, and a key button that
// takes every character, as the game wires them.
struct KeyRouting : ::testing::Test {
    Scene scene;
    SceneObject go{scene, "cmdgo", Kind::Button, 0, 0, 10, 10, true};
    SceneObject keys{scene, "clicker", Kind::Button, 0, 0, 10, 10, true};
    std::vector<std::string> log;
    void SetUp() override {
        go.focusable = keys.focusable = true;
        scene.focusOrder = {&go, &keys};
        go.onClick = [this] { log.push_back("press"); };
        keys.onClick = [this] { log.push_back("key button clicked"); };
        keys.onKeyPress = [this](std::int16_t c) { log.push_back("type " + std::to_string(c)); };
    }
    // Routes one character and delivers it; says what happened.
    std::string Type(std::int16_t code, bool held = false) {
        log.clear();
        const forms::KeyRoute route = scene.routeKey(code, held);
        route();
        EXPECT_EQ(static_cast<bool>(route), !log.empty()) << "a route that does nothing says so";
        return log.empty() ? "nothing" : log.front();
    }
};

TEST_F(KeyRouting, WhatEachCharacterDoesDependsOnTheFocus) {
    struct Case {
        const char* what;
        SceneObject* focus;
        std::int16_t code;
        bool held;
        std::string expected;
    };
    // A focused button presses on a fresh Space or Enter and ignores a held Space or any other
    // key. The key button passes every code on as a key press, held keys and -32768 included. With
    // no focus, nothing happens.
    const std::vector<Case> cases = {
        {"space on NEXT", &go, forms::kSpaceChar, false, "press"},
        {"enter on NEXT", &go, forms::kEnterChar, false, "press"},
        {"space held on NEXT", &go, forms::kSpaceChar, true, "nothing"},
        {"a game key on NEXT", &go, '6', false, "nothing"},
        {"escape on NEXT", &go, 27, false, "nothing"},
        {"a game key on the key button", &keys, '6', false, "type 54"},
        {"space on the key button", &keys, forms::kSpaceChar, false, "type 32"},
        {"enter on the key button", &keys, forms::kEnterChar, false, "type 13"},
        {"a held key on the key button", &keys, '4', true, "type 52"},
        {"a wide code on the key button", &keys, -32768, false, "type -32768"},
        {"space with no focus", nullptr, forms::kSpaceChar, false, "nothing"},
        {"a game key with no focus", nullptr, '6', false, "nothing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scene.setFocus(c.focus);
        EXPECT_EQ(Type(c.code, c.held), c.expected);
    }
}

TEST_F(KeyRouting, TheRouteIsFixedWhenTheKeyIsTyped) {
    // A tick that runs between typing and delivering (a front end catching
    // up its clock) may move the focus; the key still goes where it was sent.
    go.SetFocus();
    const forms::KeyRoute route = scene.routeKey(forms::kSpaceChar);
    keys.SetFocus();
    ASSERT_EQ(route.target(), &go);
    EXPECT_EQ(route.action(), forms::KeyRoute::Action::Press);
    route();
    EXPECT_EQ(log, std::vector<std::string>{"press"});
}

TEST_F(KeyRouting, AButtonWithoutAClickHandlerIgnoresSpace) {
    // Without a click handler, the focused button's Space route does nothing and converts to
    // false.
    go.onClick = nullptr;
    go.SetFocus();
    EXPECT_EQ(Type(forms::kSpaceChar), "nothing");
}

struct ClockFixture : ::testing::Test {
    Clock clock;
    // The move and acorn timers start stopped, at 50 and 25 ms. The two bunny timers start running
    // at 50 ms, so they are first due at 50.
    Timer move{clock, "tmrmove", 50, false};
    Timer acorns{clock, "tmracorns", 25, false};
    Timer bunnyz{clock, "tmrbunnyz", 50, true};
    Timer bunnys{clock, "tmrbunnys", 50, true};
    std::vector<std::string> log;
    void SetUp() override {
        for (Timer* t : {&move, &acorns, &bunnyz, &bunnys})
            t->onTimer = [this, t] { log.push_back(t->name() + "@" + std::to_string(clock.now())); };
    }
};

TEST_F(ClockFixture, FiresEarliestFirstAndTiesInFixedOrder) {
    move.setEnabled(true);
    acorns.setEnabled(true);
    // The acorn timer fires at 25 and again at 50. At 50, ties fire in the fixed order move,
    // acorns, bunnyz, bunnys.
    clock.advanceTo(50);
    EXPECT_EQ(log,
              (std::vector<std::string>{"tmracorns@25", "tmrmove@50", "tmracorns@50", "tmrbunnyz@50", "tmrbunnys@50"}));
    EXPECT_EQ(clock.now(), 50);
}

TEST_F(ClockFixture, EnablingARunningTimerChangesNothingAndAStoppedOneStartsAfresh) {
    clock.advanceTo(30);
    bunnyz.setEnabled(true);  // already running: still due at 50
    bunnys.setEnabled(false);
    // Stopping a timer and starting it again at 30 sets its next tick 50 later, at 80. Enabling a
    // timer that is already running keeps its old due time.
    bunnys.setEnabled(true);  // restarted at 30: due at 80
    clock.advanceTo(80);
    EXPECT_EQ(log, (std::vector<std::string>{"tmrbunnyz@50", "tmrbunnys@80"}));
}

TEST_F(ClockFixture, AHandlerThatDisablesATimerStopsItsFurtherTicksButFinishes) {
    int after = 0;
    // The bunnyz handler stops both bunny timers but still runs to its end. bunnys, due in the
    // same millisecond, is skipped, and with every timer stopped nextDue reports -1.
    bunnyz.onTimer = [&] {
        bunnyz.setEnabled(false);
        bunnys.setEnabled(false);  // due at the same millisecond: must not fire
        ++after;
    };
    clock.advanceTo(500);
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(clock.nextDue(), -1);
}

TEST_F(ClockFixture, CatchingUpFiresALateTimerOnceInsteadOfInABurst) {
    // Catching up fires each overdue timer once, at 1000, instead of twenty times. The next tick
    // comes one interval later, at 1050, so going on to 1100 gives two ticks each.
    clock.catchUpTo(1000);
    EXPECT_EQ(log, (std::vector<std::string>{"tmrbunnyz@1000", "tmrbunnys@1000"}));
    EXPECT_EQ(bunnyz.due(), 1050);
    log.clear();
    clock.advanceTo(1100);
    EXPECT_EQ(log.size(), 4u);
}

}  // namespace
