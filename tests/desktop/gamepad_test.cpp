// The gamepad: what its buttons and stick type, and a pad played through the
// window with SDL's virtual pad (no hardware), walking as the held keys walk,
// pressing NEXT, and plugged in and pulled out while the game runs.
#include "desktop/gamepad.h"

#include <QFile>
#include <QKeyEvent>
#include <QTest>
#include <vector>

#include "shell/padmap.h"
#include "desktop/sdl.h"
#include "desktop_fixture.h"
#include "game/codes.h"

namespace {

using brisko::desktop::GameWindow;
using brisko::shell::PadMap;
using brisko::desktop::Sdl;
namespace key = brisko::key;

// ---- What the pad types ----------------------------------------------------------

// One thing done to the pad: a button (with NEXT holding the focus or not),
// or the stick moved along an axis.
struct Touch {
    // `what` says which of the two groups of fields is read: button, down and nextShown for a
    // button, or axis and value for the stick.
    enum { Button, Axis } what;
    PadMap::Button button = PadMap::Button::Other;
    bool down = false;
    bool nextShown = false;
    PadMap::Axis axis = PadMap::Axis::Other;
    int value = 0;
};
// The builders fill Touch in member order; Up always leaves nextShown false.
Touch Down(PadMap::Button b, bool next = false) { return {Touch::Button, b, true, next}; }
Touch Up(PadMap::Button b) { return {Touch::Button, b, false}; }
// X and Y move the left stick; the unused button fields stay at their defaults.
Touch X(int v) { return {Touch::Axis, {}, false, false, PadMap::Axis::LeftX, v}; }
Touch Y(int v) { return {Touch::Axis, {}, false, false, PadMap::Axis::LeftY, v}; }

// The characters the touches type, "+c" down and "-c" up, in order.
std::vector<std::string> Typed(PadMap& map, const std::vector<Touch>& touches) {
    std::vector<std::string> out;
    for (const Touch& t : touches) {
        const auto keys =
            t.what == Touch::Button ? map.button(t.button, t.down, t.nextShown) : map.axis(t.axis, t.value);
        for (const PadMap::Key& k : keys) {
            // Every key the map gives out must be one of its pad keys, never a keyboard key.
            EXPECT_TRUE(PadMap::IsPadKey(k.key)) << k.key;
            out.push_back(std::string(k.down ? "+" : "-") + static_cast<char>(k.code));
        }
    }
    return out;
}

TEST(PadMap, WhatTheButtonsAndTheStickType) {
    using B = PadMap::Button;
    const std::string esc(1, static_cast<char>(key::kEsc)), enter(1, static_cast<char>(key::kEnter));
    struct Case {
        const char* name;
        std::vector<Touch> touches;
        std::vector<std::string> typed;
    };
    // The stick has two thresholds: it goes down past kOn and lets go only below kOff. Traced:
    // X(off) and X(between) type nothing, X(on) types +6, X(between) still holds, X(off) lets go
    // with -6.
    const int on = PadMap::kOn + 1, between = (PadMap::kOn + PadMap::kOff) / 2, off = PadMap::kOff - 1;
    // In the last case Y(-on) leans only as far as X(on) and changes nothing; Y(-(on + 2000))
    // leans further, so 6 comes up and 8 goes down, and X(0) then types nothing.
    const Case cases[] = {
        {"the d-pad walks and climbs",
         {Down(B::Right), Up(B::Right), Down(B::Left), Up(B::Left), Down(B::Up), Up(B::Up), Down(B::Down), Up(B::Down)},
         {"+6", "-6", "+4", "-4", "+8", "-8", "+2", "-2"}},
        {"A jumps, B and X throw, Start pauses",
         {Down(B::South), Up(B::South), Down(B::East), Down(B::West), Down(B::Start), Up(B::Start)},
         {"+0", "-0", "+ ", "+ ", "+" + esc, "-" + esc}},
        {"other buttons type nothing",
         {Down(B::North), Down(B::Back), Down(B::Guide), Down(B::Other), Up(B::North)},
         {}},
        {"while NEXT holds the focus, A and Start press it; B still types Space",
         {Down(B::South, true), Up(B::South), Down(B::Start, true), Down(B::East, true)},
         {"+" + enter, "-" + enter, "+" + enter, "+ "}},
        {"a button comes up as what it went down as, NEXT gone or not",
         {Down(B::South, true), Down(B::Start, false), Up(B::South), Up(B::Start)},
         {"+" + enter, "+" + esc, "-" + enter, "-" + esc}},
        {"a button down twice is one press",
         {Down(B::South), Down(B::South), Up(B::South), Up(B::South)},
         {"+0", "-0"}},
        {"the stick past the dead zone walks; back inside it lets go",
         {X(off), X(between), X(on), X(between), X(off), X(-on), X(0)},
         {"+6", "-6", "+4", "-4"}},
        {"up is negative", {Y(-on), Y(0), Y(on), Y(0)}, {"+8", "-8", "+2", "-2"}},
        {"the furthest lean wins; the held direction stays until another leans further",
         {X(on), Y(-between), Y(-on), Y(-(on + 2000)), X(0)},
         {"+6", "-6", "+8"}},
    };
    // A new map for each case, so nothing held leaks from one case into the next.
    for (const Case& c : cases) {
        PadMap map;
        EXPECT_EQ(Typed(map, c.touches), c.typed) << c.name;
    }
}

TEST(PadMap, LettingGoOfEverythingAndTwoPadsKeysDiffer) {
    // Maps made for pad 0 and pad 1 give the same direction different keys, so two pads can hold
    // it at once.
    PadMap one(0), two(1);
    const auto a = one.button(PadMap::Button::Right, true, false);
    const auto b = two.button(PadMap::Button::Right, true, false);
    ASSERT_EQ(a.size(), 1u);
    ASSERT_EQ(b.size(), 1u);
    EXPECT_NE(a[0].key, b[0].key);
    // 30000 on the Y axis holds down ('2'), next to the right ('6') held above.
    one.axis(PadMap::Axis::LeftY, 30000);
    // releaseAll lets go of everything held, right first and then down; a second call finds
    // nothing held.
    const auto up = one.releaseAll();
    EXPECT_EQ(up, (std::vector<PadMap::Key>{{a[0].key, '6', false}, {up.at(1).key, '2', false}}));
    EXPECT_NE(up[0].key, up[1].key);
    EXPECT_TRUE(one.releaseAll().empty());
    // After releaseAll the stick counts from the centre, so leaning again is a new press.
    EXPECT_EQ(one.axis(PadMap::Axis::LeftY, 30000).size(), 1u) << "the stick starts again from the centre";
}

TEST(Gamepad, TellsAPadsDeviceFromAKeyboardsAndAMouses) {
    struct Case {
        const char* device;
        // The key capability bits as space-separated hex words; empty or unreadable text is not a
        // pad.
        const char* keyBits;  // as sysfs gives them
        bool pad;
    };
    const Case cases[] = {
        {"a pad (BTN_SOUTH ... BTN_THUMBR)", "7cdb000000000000 0 0 0 0", true},
        {"a joystick (BTN_TRIGGER)", "100000000 0 0 0 0", true},
        {"a keyboard", "1000000000007 ff9f207ac14057ff febeffdfffefffff fffffffffffffffe", false},
        {"a mouse (BTN_LEFT ...)", "1f0000 0 0 0 0", false},
        {"a power button", "10000000000000 0", false},
        {"nothing", "", false},
        {"garbage", "zz 0 0 0 0", false},
    };
    for (const Case& c : cases) EXPECT_EQ(brisko::desktop::Gamepad::HasPadButtons(c.keyBits), c.pad) << c.device;
}

// A joystick's device appearing in the watched folder starts SDL's pads; any
// other device leaves SDL alone, and nothing wakes the program once the
// folder has settled.
TEST(Gamepad, AJoystickAppearingStartsThePadsAndNothingElseDoes) {
    // A temporary folder plays the part of the device folder that is watched.
    QTemporaryDir input;
    brisko::desktop::Gamepad pad;
    pad.watchDevices(input.path());
    EXPECT_FALSE(pad.started());
    EXPECT_FALSE(pad.timerRunning()) << "no joystick: nothing planned";
    // A device appears as an empty file of that name in the watched folder.
    auto add = [&input](const char* name) {
        QFile f(input.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    };
    // The folder changed: a look now and a few more while udev settles, then sleep.
    auto settled = [&pad] {
        return QTest::qWaitFor([&pad] { return pad.timerRunning(); }, 1000) &&
               QTest::qWaitFor([&pad] { return !pad.timerRunning(); }, 5000);
    };
    add("mice");
    add("event99");  // no such device in sysfs: not a pad
    ASSERT_TRUE(settled());
    EXPECT_FALSE(pad.started()) << "SDL is not loaded for a keyboard or a mouse";
    // A joystick's device name is what makes SDL start.
    add("js0");
    ASSERT_TRUE(settled());
    EXPECT_TRUE(pad.started()) << pad.error();
}

// ---- A virtual pad in the window ---------------------------------------------------

// SDL's virtual pad in the game-controller layout, attached while it lives.
class VirtualPad {
  public:
    VirtualPad() {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        // Every button and axis of the controller layout is marked as present.
        desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
        desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
        desc.name = "Test pad";
        // A negative index means the attach failed; the joystick then stays null and attached() is
        // false.
        index_ = sdl().JoystickAttachVirtualEx(&desc);
        if (index_ >= 0) joystick_ = sdl().JoystickOpen(index_);
    }
    ~VirtualPad() { detach(); }
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    bool attached() const { return joystick_ != nullptr; }
    void button(SDL_GameControllerButton b, bool down) { sdl().JoystickSetVirtualButton(joystick_, b, down); }
    void axis(SDL_GameControllerAxis a, int value) {
        sdl().JoystickSetVirtualAxis(joystick_, a, static_cast<Sint16>(value));
    }
    // Pulled out (the last one attached goes first: SDL numbers them in order).
    void detach() {
        // The joystick is closed before its virtual device is detached, and both are cleared so a
        // second call does nothing.
        if (joystick_) sdl().JoystickClose(joystick_);
        if (index_ >= 0) sdl().JoystickDetachVirtual(index_);
        joystick_ = nullptr;
        index_ = -1;
    }

  private:
    static Sdl& sdl() { return Sdl::Get(); }
    int index_ = -1;
    SDL_Joystick* joystick_ = nullptr;
};

// A window on the screen with the keyboard, its pads started (SDL must load:
// a machine without libSDL2 fails here), its clock on a wall clock the test
// sets; every movement tick logs where Brisko stands and every character the
// game is typed is logged.
struct PadGame {
    // `wall` is what the window's wall clock reads; `lefts` and `typed` are filled by the hooks
    // that Begin and ToLevel1 put in.
    qint64 wall = 0;
    GameWindow w;
    // A reference to the window's game, bound once when PadGame is built.
    brisko::frmBrisko& f = w.game();
    std::vector<float> lefts;
    std::string typed;

    // `pads`: start the window's pads (one window at a time reads them).
    void Begin(bool pads = true) {
        // Without SDL loaded the test stops here with SDL's error.
        ASSERT_TRUE(Sdl::Get().loaded) << Sdl::Get().error;
        if (pads) {
            ASSERT_TRUE(w.gamepad().start()) << w.gamepad().error();
        }
        w.setWallClockSource([this] { return wall; });
        w.start();
        w.show();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        // Keys and pad characters go through the view, so it must have the focus.
        ASSERT_EQ(QApplication::focusWidget(), &w.view());
        // The game's key handler is wrapped: each character is logged and then handed on to the
        // original.
        auto key = f.clicker.onKeyPress;
        f.clicker.onKeyPress = [this, key](std::int16_t c) {
            typed += static_cast<char>(c);
            key(c);
        };
    }
    void Until(qint64 t) { brisko::desktop::testing::WakeUntil(w, wall, t); }
    void ToLevel1() {
        ASSERT_TRUE(w.callGame([this] { f.cmdgo_Click(); }));  // the introduction
        ASSERT_TRUE(w.callGame([this] { f.cmdgo_Click(); }));  // level 1
        Until(wall + 1000);                                    // he lands where the level puts him
        // The first entry is where he lands; each movement tick after that adds one more.
        lefts.push_back(f.brisko.Left);
        auto move = f.tmrmove.onTimer;
        f.tmrmove.onTimer = [this, move] {
            move();
            lefts.push_back(f.brisko.Left);
        };
        // Characters typed before level 1 are not counted.
        typed.clear();
    }
    // The pad's news read at `t`.
    void Pump(qint64 t) {
        // The clock is moved to `t` before the pad is read, so its news arrives at that game time.
        Until(t);
        w.gamepad().pump();
    }
};

struct PadWindow : ::testing::Test, PadGame {
    void SetUp() override { Begin(); }
};

TEST_F(PadWindow, ButtonsPressHoldAndReleaseTheirCharacters) {
    VirtualPad pad;
    ASSERT_TRUE(pad.attached());
    w.gamepad().pump();
    ASSERT_EQ(w.gamepad().pads(), 1) << "a game controller, in SDL's eyes";
    ToLevel1();
    const qint64 t0 = wall;
    pad.button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
    // The pad is read 3 ms after the press.
    Pump(t0 + 3);
    EXPECT_EQ(typed, "6") << "typed at the press";
    Until(t0 + 303);
    // The press plus five repeats, one for each movement tick in the 300 ms it was held.
    EXPECT_EQ(typed, "666666") << "held: once more for each movement tick";
    pad.button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false);
    Pump(t0 + 310);
    Until(t0 + 600);
    EXPECT_EQ(typed, "666666") << "let go, nothing more";

    typed.clear();
    // Each button is held 400 ms and let go: Y types nothing, A types '0', B and X a Space each,
    // and none repeats.
    for (auto b :
         {SDL_CONTROLLER_BUTTON_Y, SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_B, SDL_CONTROLLER_BUTTON_X}) {
        pad.button(b, true);
        Pump(wall + 5);
        Until(wall + 400);  // held: no repeat
        pad.button(b, false);
        Pump(wall + 5);
    }
    EXPECT_EQ(typed, "0  ") << "Y nothing, A jumps, B and X throw, once each";
    // Start, pressed once, pauses; pressed again after it was let go, play goes on.
    pad.button(SDL_CONTROLLER_BUTTON_START, true);
    Pump(wall + 5);
    EXPECT_TRUE(f.lblPause.Visible) << "Start pauses";
    pad.button(SDL_CONTROLLER_BUTTON_START, false);
    Pump(wall + 5);
    pad.button(SDL_CONTROLLER_BUTTON_START, true);
    Pump(wall + 5);
    EXPECT_FALSE(f.lblPause.Visible) << "pressed again, play goes on";
}

// Brisko's steps right, as the left of each movement tick, with the
// keyboard's 6, the d-pad or the stick held for the same time.
std::vector<float> WalkRight(PadGame& t, VirtualPad* pad, bool stick) {
    t.ToLevel1();
    // Each input begins 17 ms after level 1 has settled, with the keyboard and with the pad alike.
    const qint64 t0 = t.wall + 17;
    if (!pad) {
        // The keyboard walks with keypad 6, sent straight to the view.
        QKeyEvent down(QEvent::KeyPress, Qt::Key_6, Qt::KeypadModifier, "6");
        t.Until(t0);
        QApplication::sendEvent(&t.w.view(), &down);
    } else {
        if (stick)
            pad->axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
        else
            pad->button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
        // The pad is read at t0, the same moment the keyboard's press would arrive.
        t.Pump(t0);
    }
    // Held for 740 ms, then let go in the same way it was pressed.
    t.Until(t0 + 740);
    if (!pad) {
        QKeyEvent up(QEvent::KeyRelease, Qt::Key_6, Qt::KeypadModifier, "6");
        QApplication::sendEvent(&t.w.view(), &up);
    } else {
        if (stick)
            pad->axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
        else
            pad->button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false);
        t.Pump(t0 + 740);
    }
    t.Until(t0 + 1200);
    // Every left from landing to 460 ms after letting go.
    return t.lefts;
}

TEST(PadGame, WalkingRightOnLevelOneGoesAsTheHeldKeyGoes) {
    std::vector<float> byKey;
    {
        PadGame keys;
        ASSERT_NO_FATAL_FAILURE(keys.Begin(false));
        byKey = WalkRight(keys, nullptr, false);
    }
    // The keyboard must have walked him more than 700 along for the comparison to mean anything.
    ASSERT_GT(byKey.back() - byKey.front(), 700.f) << "the keyboard walks him on";
    // The d-pad and the stick each get a new game and pad, and must give exactly the keyboard's
    // lefts.
    for (const bool stick : {false, true}) {
        PadGame game;
        ASSERT_NO_FATAL_FAILURE(game.Begin());
        VirtualPad pad;
        ASSERT_TRUE(pad.attached());
        game.w.gamepad().pump();
        EXPECT_EQ(WalkRight(game, &pad, stick), byKey) << (stick ? "the stick" : "the d-pad");
    }
}

TEST_F(PadWindow, SmoothWalkingOffAHeldDirectionStepsOncePerPress) {
    // With held keys switched off, a held direction types only at its press and never repeats.
    w.heldKeys().setEnabled(false);
    VirtualPad pad;
    ASSERT_TRUE(pad.attached());
    w.gamepad().pump();
    ToLevel1();
    pad.axis(SDL_CONTROLLER_AXIS_LEFTX, 30000);
    Pump(wall + 5);
    Until(wall + 500);
    // kOff + 100 is still above the letting-go threshold, so the stick stays held and leaning in
    // again is no new press.
    pad.axis(SDL_CONTROLLER_AXIS_LEFTX, PadMap::kOff + 100);  // not back far enough to let go
    Pump(wall + 5);
    pad.axis(SDL_CONTROLLER_AXIS_LEFTX, 30000);
    Pump(wall + 5);
    EXPECT_EQ(typed, "6");
    // Back at 0 the stick lets go, so the next lean types a second 6.
    pad.axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    Pump(wall + 5);
    pad.axis(SDL_CONTROLLER_AXIS_LEFTX, 30000);
    Pump(wall + 5);
    Until(wall + 500);
    EXPECT_EQ(typed, "66") << "back through the centre: a new press";
}

TEST_F(PadWindow, APressesNextAndJumpsOnceItIsGone) {
    VirtualPad pad;
    ASSERT_TRUE(pad.attached());
    w.gamepad().pump();
    int clicks = 0;
    // The NEXT button's click is wrapped to count clicks.
    auto click = f.cmdgo.onClick;
    f.cmdgo.onClick = [&clicks, click] {
        ++clicks;
        click();
    };
    for (int n = 1; n <= 2; ++n) {  // the title card, then the introduction
        ASSERT_TRUE(f.cmdgo.Visible);
        pad.button(SDL_CONTROLLER_BUTTON_A, true);
        Pump(wall + 5);
        pad.button(SDL_CONTROLLER_BUTTON_A, false);
        Pump(wall + 50);
        EXPECT_EQ(clicks, n);
    }
    // One second for level 1 to begin after the second click.
    Until(wall + 1000);
    EXPECT_TRUE(f.tmrmove.Enabled()) << "level 1 in play";
    EXPECT_FALSE(f.cmdgo.Visible);
    typed.clear();
    // With NEXT hidden, A no longer clicks and types '0' instead.
    pad.button(SDL_CONTROLLER_BUTTON_A, true);
    Pump(wall + 5);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(typed, "0");
}

TEST_F(PadWindow, APadPluggedInAndPulledOutWhileTheGameRuns) {
    VirtualPad first;
    ASSERT_TRUE(first.attached());
    w.gamepad().pump();
    ASSERT_EQ(w.gamepad().pads(), 1);
    ToLevel1();
    {
        // A second pad, attached while level 1 runs, is taken up at the next read.
        VirtualPad second;
        ASSERT_TRUE(second.attached());
        Pump(wall + 5);
        EXPECT_EQ(w.gamepad().pads(), 2) << "taken up";
        second.button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
        Pump(wall + 5);
        Until(wall + 200);
        // The press plus three repeats in the 200 ms the d-pad is held.
        EXPECT_EQ(typed, "6666");
        second.detach();  // pulled out with the d-pad down
        Pump(wall + 5);
        EXPECT_EQ(w.gamepad().pads(), 1) << "let go";
    }
    // His place after the second pad's d-pad came up with it.
    const float where = f.brisko.Left;
    typed.clear();
    Until(wall + 400);
    EXPECT_EQ(typed, "") << "what it held came up with it";
    // Nothing held by the pad that was pulled out moves him on.
    EXPECT_EQ(f.brisko.Left, where);
    first.button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
    Pump(wall + 5);
    Until(wall + 200);
    EXPECT_EQ(typed, "6666") << "the pad still there plays on";
    EXPECT_GT(f.brisko.Left, where);
    first.detach();
    Pump(wall + 5);
    // With no pad left, the gamepad timer stops.
    EXPECT_EQ(w.gamepad().pads(), 0);
    EXPECT_FALSE(w.gamepad().timerRunning()) << "no pad, nothing wakes the program";
    // Two pads taken up in all: the first and the one pulled out.
    EXPECT_EQ(w.gamepad().padsTakenUp(), 2);
}

TEST_F(PadWindow, ThePadPlaysOnlyWhereTheKeyboardWould) {
    VirtualPad pad;
    ASSERT_TRUE(pad.attached());
    w.gamepad().pump();
    ToLevel1();
    // Pausing when away is switched off and handed to the session, so the game keeps running while
    // another window is active.
    w.settings().setPauseWhenAway(false);
    w.session().applySettings(w.settings().values());
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    // With another window active, the pad's d-pad and A must type nothing, just as keys would
    // reach nothing.
    pad.button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
    pad.button(SDL_CONTROLLER_BUTTON_A, true);
    Pump(wall + 5);
    Until(wall + 300);
    EXPECT_EQ(typed, "") << "another program has the keyboard";
}

}  // namespace

// RunQtTests sets up the test run for the window tests.
int main(int argc, char** argv) { return brisko::desktop::testing::RunQtTests(argc, argv); }
