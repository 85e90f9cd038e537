// Keys and clicks: which character a key types, and where the core's focus
// sends it.
#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <optional>
#include <vector>

#include "desktop/controlsdialog.h"
#include "desktop/keymap.h"
#include "desktop_fixture.h"
#include "game/codes.h"

namespace {

using brisko::desktop::KeyToChar;
using brisko::desktop::testing::Px;

// One row of the KeyToChar table: the key code, modifiers and text a QKeyEvent would carry, and
// the character the game should get, or nullopt where the key must type nothing.
struct KeyCase {
    const char* what;
    int key;
    Qt::KeyboardModifiers modifiers;
    QString text;
    std::optional<int> expected;
};

// The same key code maps differently with and without kPad: Key_Insert with kPad gives '0', while
// Key_Insert with kNone gives nothing.
const Qt::KeyboardModifiers kPad = Qt::KeypadModifier, kNone = Qt::NoModifier, kShift = Qt::ShiftModifier;

// With NumLock on, a keypad key carries its digit as text; with NumLock off it arrives as a
// navigation key with empty text, and both must give the same digit. Laptop arrows and z or Z
// stand in for the keypad. Other keys give the character of their text, and keys with neither a
// mapping nor text give nothing.
TEST(KeyToChar, MapsEveryWayOfTypingTheGameKeys) {
    const std::vector<KeyCase> cases = {
        {"keypad 8, NumLock on", Qt::Key_8, kPad, "8", '8'},
        {"keypad 4, NumLock on", Qt::Key_4, kPad, "4", '4'},
        {"keypad 6, NumLock on", Qt::Key_6, kPad, "6", '6'},
        {"keypad 2, NumLock on", Qt::Key_2, kPad, "2", '2'},
        {"keypad 5, NumLock on", Qt::Key_5, kPad, "5", '5'},
        {"keypad 0, NumLock on", Qt::Key_0, kPad, "0", '0'},
        {"keypad 8, NumLock off", Qt::Key_Up, kPad, "", '8'},
        {"keypad 4, NumLock off", Qt::Key_Left, kPad, "", '4'},
        {"keypad 6, NumLock off", Qt::Key_Right, kPad, "", '6'},
        {"keypad 2, NumLock off", Qt::Key_Down, kPad, "", '2'},
        {"keypad 5, NumLock off", Qt::Key_Clear, kPad, "", '5'},
        {"keypad 0, NumLock off", Qt::Key_Insert, kPad, "", '0'},
        {"laptop up", Qt::Key_Up, kNone, "", '8'},
        {"laptop left", Qt::Key_Left, kNone, "", '4'},
        {"laptop right", Qt::Key_Right, kNone, "", '6'},
        {"laptop down", Qt::Key_Down, kNone, "", '2'},
        {"top-row 6", Qt::Key_6, kNone, "6", '6'},
        {"top-row 0", Qt::Key_0, kNone, "0", '0'},
        {"laptop jump z", Qt::Key_Z, kNone, "z", '0'},
        {"laptop jump Z", Qt::Key_Z, kShift, "Z", '0'},
        {"space", Qt::Key_Space, kNone, " ", 32},
        {"escape", Qt::Key_Escape, kNone, "\x1b", 27},
        {"escape without text", Qt::Key_Escape, kNone, "", 27},
        {"p", Qt::Key_P, kNone, "p", 112},
        {"P", Qt::Key_P, kShift, "P", 80},
        {"another letter", Qt::Key_A, kNone, "a", 'a'},
        {"a Latin-1 letter", Qt::Key_Eacute, kNone, QString(QChar(0xE9)), 0xE9},
        {"return", Qt::Key_Return, kNone, "\r", 13},
        {"space without text", Qt::Key_Space, kNone, "", 32},
        {"keypad enter without text", Qt::Key_Enter, kPad, "", 13},
        {"shift alone", Qt::Key_Shift, kShift, "", std::nullopt},
        {"F1", Qt::Key_F1, kNone, "", std::nullopt},
        {"the Insert key of the main block", Qt::Key_Insert, kNone, "", std::nullopt},
        {"keypad 7, NumLock off: its digit, as with NumLock on", Qt::Key_Home, kPad, "", '7'},
        {"beyond 16 bits", Qt::Key_unknown, kNone, QString(QChar(0x9999)), std::nullopt},
        {"outside the basic plane", Qt::Key_unknown, kNone, QString::fromUcs4(U"\U0001F43F"), std::nullopt},
    };
    // SCOPED_TRACE labels any failure with the row's description, so a broken row can be found
    // among the many.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto got = KeyToChar(c.key, c.modifiers, c.text);
        // Presence is asserted first, so the dereference of both optionals below happens only when
        // each holds a value.
        ASSERT_EQ(got.has_value(), c.expected.has_value());
        if (got) {
            EXPECT_EQ(*got, *c.expected);
        }
    }
}

// Both the key handler and NEXT's click are replaced with recorders. Tests then see exactly what
// reached the game, in order, and how often NEXT was pressed, without the game acting on either.
struct Keys : brisko::desktop::testing::Started {
    std::vector<int> typed;
    int nextPresses = 0;
    void SetUp() override {
        Started::SetUp();
        f.clicker.onKeyPress = [this](std::int16_t c) { typed.push_back(c); };
        f.cmdgo.onClick = [this] { ++nextPresses; };
    }
    QWidget* view() { return &w.view(); }
    // Sends a press and its release with one autoRepeat flag, the way a marked system repeat
    // arrives. This covers the events QTest::keyClick does not make, a repeat or a chosen text.
    void Send(int key, Qt::KeyboardModifiers mods, const QString& text, bool autoRepeat = false) {
        QKeyEvent press(QEvent::KeyPress, key, mods, text, autoRepeat);
        QApplication::sendEvent(view(), &press);
        QKeyEvent release(QEvent::KeyRelease, key, mods, text, autoRepeat);
        QApplication::sendEvent(view(), &release);
    }
};

// With the key handler focused, each key maps as in the table above. For example, keypad Left
// gives '4', keypad Clear '5', Tab 9 and Shift+P 80, while F5 adds nothing to the log.
TEST_F(Keys, DuringPlayEveryKeyReachesTheKeyHandlerAsACharacter) {
    Do([this] { f.clicker.SetFocus(); });
    QTest::keyClick(view(), Qt::Key_6, Qt::KeypadModifier);
    QTest::keyClick(view(), Qt::Key_Left, Qt::KeypadModifier);
    QTest::keyClick(view(), Qt::Key_Clear, Qt::KeypadModifier);
    QTest::keyClick(view(), Qt::Key_Insert, Qt::KeypadModifier);
    QTest::keyClick(view(), Qt::Key_Up);
    QTest::keyClick(view(), Qt::Key_Down);
    QTest::keyClick(view(), '2');
    QTest::keyClick(view(), Qt::Key_Space);
    QTest::keyClick(view(), Qt::Key_Escape);
    QTest::keyClick(view(), 'p');
    QTest::keyClick(view(), 'P', Qt::ShiftModifier);
    QTest::keyClick(view(), Qt::Key_Tab);
    QTest::keyClick(view(), Qt::Key_F5);             // types nothing
    // Marked repeats still reach the key handler here. The keypad 6 and the keypad Right with
    // empty text each add one more '6'.
    Send(Qt::Key_6, Qt::KeypadModifier, "6", true);  // a held key repeats
    Send(Qt::Key_Right, Qt::KeypadModifier, "", true);
    EXPECT_EQ(typed, (std::vector<int>{'6', '4', '5', '0', '8', '2', '2', 32, 27, 112, 80, 9, '6', '6'}));
    EXPECT_EQ(nextPresses, 0);
    EXPECT_EQ(f.scene.focus(), &f.clicker) << "Tab does not move the focus";
}

// NEXT has the focus at start. Space, Return and keypad Enter each press it once, which gives 3
// presses. Other keys neither press it nor reach the key handler.
TEST_F(Keys, SpaceAndEnterPressNextWhileItHasTheFocus) {
    ASSERT_EQ(f.scene.focus(), &f.cmdgo);
    QTest::keyClick(view(), Qt::Key_Space);
    QTest::keyClick(view(), Qt::Key_Return);
    QTest::keyClick(view(), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(nextPresses, 3);
    Send(Qt::Key_Space, Qt::NoModifier, " ", true);
    EXPECT_EQ(nextPresses, 3) << "holding the key presses the button once";
    for (int key : {Qt::Key_6, Qt::Key_Escape, Qt::Key_P, Qt::Key_Up}) QTest::keyClick(view(), Qt::Key(key));
    EXPECT_EQ(nextPresses, 3);
    EXPECT_TRUE(typed.empty()) << "the key handler hears nothing while NEXT has the focus";

    // Once the scene's focus is cleared, Space is dropped entirely: NEXT is not pressed and
    // nothing is typed.
    Do([this] { f.scene.setFocus(nullptr); });
    QTest::keyClick(view(), Qt::Key_Space);
    EXPECT_EQ(nextPresses, 3) << "with no focus keys go nowhere";
    EXPECT_TRUE(typed.empty());
}

// Only a left button clicked inside NEXT's pixel rectangle presses it and moves the focus to it. A
// right click on it, or a left click elsewhere, leaves the focus where it was.
TEST_F(Keys, AClickOnNextPressesItAndGivesItTheFocus) {
    Do([this] { f.clicker.SetFocus(); });
    const QRect next = Px(f.cmdgo);
    QTest::mouseClick(view(), Qt::RightButton, {}, next.center());
    QTest::mouseClick(view(), Qt::LeftButton, {}, {50, 50});
    EXPECT_EQ(nextPresses, 0);
    EXPECT_EQ(f.scene.focus(), &f.clicker);

    QTest::mouseClick(view(), Qt::LeftButton, {}, next.center());
    EXPECT_EQ(nextPresses, 1);
    EXPECT_EQ(f.scene.focus(), &f.cmdgo);

    // A press inside NEXT and a release 5 pixels above and left of its corner do not count as a
    // click.
    QTest::mousePress(view(), Qt::LeftButton, {}, next.center());
    QTest::mouseRelease(view(), Qt::LeftButton, {}, next.topLeft() - QPoint(5, 5));
    EXPECT_EQ(nextPresses, 1) << "released away from the button";

    // The same point clicked once NEXT is not Visible no longer reaches it.
    Do([this] { f.cmdgo.Visible = false; });
    QTest::mouseClick(view(), Qt::LeftButton, {}, next.center());
    EXPECT_EQ(nextPresses, 1) << "a hidden button cannot be clicked";
}

// With the menu bar out of sight (full screen), every menu shortcut still
// works, and none is ever typed to the game: Ctrl+M, a carriage return,
// never presses NEXT.
TEST_F(Keys, MenuShortcutsWorkWithTheMenuBarHiddenAndTypeNothing) {
    // Any message box is handed to a hook that does nothing, so no dialog waits for a click during
    // the test.
    w.setMessageBoxHook([](const QString&, const QString&) {});
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    // Full screen hides the menu bar, so the shortcuts below can work only through actions the
    // window itself holds.
    w.setFullScreen(true);
    ASSERT_FALSE(w.menuBar()->isVisible());
    ASSERT_EQ(f.scene.focus(), &f.cmdgo);
    QAction* sound = w.findChild<QAction*>("mnuSound");
    ASSERT_NE(sound, nullptr);
    const bool wasOn = sound->isChecked();
    QTest::keyClick(view(), Qt::Key_M, Qt::ControlModifier);
    EXPECT_NE(sound->isChecked(), wasOn) << "Ctrl+M toggles the sound";
    EXPECT_EQ(w.settings().sound(), !wasOn);
    EXPECT_EQ(nextPresses, 0) << "and does not press NEXT";
    // The game's own items: their shortcuts are the window's too.
    for (const char* name : {"mnunew", "mnuDie", "mnuExit"}) {
        SCOPED_TRACE(name);
        QAction* a = w.menuAction(name);
        ASSERT_NE(a, nullptr);
        // Each of these game items' actions belongs to the window as well as to its menu, so its
        // shortcut stays live with the bar hidden.
        EXPECT_TRUE(w.actions().contains(a));
    }
    EXPECT_TRUE(w.menuAction("mnuExit")->shortcuts().contains(QKeySequence("Ctrl+Q")));
    int newGames = 0;
    // The triggered signal is counted to show that Ctrl+N reaches the new-game item, not just that
    // the item has a shortcut.
    QObject::connect(w.menuAction("mnunew"), &QAction::triggered, [&newGames] { ++newGames; });
    QTest::keyClick(view(), Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(newGames, 1);
    // Held with Ctrl, Alt or Meta, a game key types nothing either.
    Do([this] { f.clicker.SetFocus(); });
    // Keypad-less '6' with text "6" is sent once with each modifier, and none of the three may be
    // typed.
    for (Qt::KeyboardModifier m : {Qt::ControlModifier, Qt::AltModifier, Qt::MetaModifier}) Send(Qt::Key_6, m, "6");
    EXPECT_TRUE(typed.empty());
}

// View > Controls: a click on a key's place and a key pressed rebinds it; a
// key used twice is warned of and cannot be taken; taken keys play at once
// and are kept for the next run.
TEST_F(Keys, TheControlsDialogRebindsByKeyPressesAndWarnsOfAKeyUsedTwice) {
    using brisko::shell::Action;
    // The dialog's table starts from the session's current bindings.
    brisko::desktop::ControlsDialog dialog(w.session().bindings());
    dialog.show();
    QTableWidget* table = dialog.table();
    // Table rows are indexed by Action value. Columns 1 and 2 hold an action's first and second
    // key: clicking column 2 makes waiting() report slot 1, and keys()[row][slot] reads it back.
    const int jump = static_cast<int>(Action::Jump), throwRow = static_cast<int>(Action::Throw);
    const auto click = [table](int row, int column) {
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                          table->visualItemRect(table->item(row, column)).center());
    };
    click(jump, 2);
    EXPECT_EQ(dialog.waiting(), std::make_pair(jump, 1));
    // Space already throws, so binding it to jump as well raises a warning naming it and disables
    // OK. Replacing throw's first key with X clears both.
    QTest::keyClick(table, Qt::Key_Space);
    EXPECT_EQ(dialog.keys()[jump][1], "Space");
    EXPECT_FALSE(dialog.waiting());
    EXPECT_TRUE(dialog.warning()->text().contains("Space")) << "Space also throws";
    EXPECT_FALSE(dialog.okButton()->isEnabled());
    click(throwRow, 1);
    QTest::keyClick(table, Qt::Key_X);
    EXPECT_EQ(dialog.keys()[throwRow][0], "KeyX");
    EXPECT_TRUE(dialog.warning()->text().isEmpty());
    EXPECT_TRUE(dialog.okButton()->isEnabled());

    // setKeys applies the table to the running game at once, and a fresh Settings read from the
    // same file shows it was saved.
    w.setKeys(dialog.keys());
    Do([this] { f.clicker.SetFocus(); });
    QTest::keyClick(view(), Qt::Key_X);
    QTest::keyClick(view(), Qt::Key_Space);
    EXPECT_EQ(typed, (std::vector<int>{brisko::key::kThrow, brisko::key::kJump}));
    brisko::desktop::Settings again(w.settings().file());
    EXPECT_EQ(again.values().keys("jumpKeys"), (std::vector<std::string>{"KeyZ", "Space"}));
    EXPECT_EQ(again.values().keys("throwKeys"), (std::vector<std::string>{"KeyX"}));

    // A preset fills the whole table at once.
    dialog.findChild<QPushButton*>("preset_wasd")->click();
    EXPECT_EQ(dialog.keys(), brisko::shell::TableOf(brisko::shell::PresetBindings(brisko::shell::Preset::Wasd)));
    // Restores the default bindings in the window and in the settings file.
    w.setKeys(brisko::shell::TableOf(brisko::shell::Bindings()));
}

}  // namespace

int main(int argc, char** argv) { return brisko::desktop::testing::RunQtTests(argc, argv); }
