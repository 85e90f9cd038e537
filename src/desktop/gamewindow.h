// The game's main window: owns the game window object `frmBrisko`, serves as
// its window system (message boxes, quitting, window size) and translates
// between the two: keys, clicks and menu commands into the game's handlers,
// the scene into pixels. When the game clock moves is the ClockPolicy's
// business (desktop/clockpolicy.h); the window wakes when it says.
//
// Tools and tests that drive the window themselves use:
//   game()                   the game window object;
//   start()                  the program's start-up (Form_Load);
//   setWallClockRunning(false)  stops the real-time timer, so only advanceTo
//                            moves time;
//   advanceTo(ms)            advances the game clock to `ms` milliseconds after
//                            start-up, exactly as the timer does;
//   setMessageBoxHook(hook)  receives message boxes instead of showing them;
//   setWallClockSource(f)    reads wall time from `f` instead of the system's
//                            monotonic clock; with wake() and plannedWake()
//                            a test plays the real-time timer itself.
#pragma once

#include <QMainWindow>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

#include "desktop/audio.h"
#include "desktop/clockpolicy.h"
#include "desktop/gamepad.h"
#include "desktop/heldkeys.h"
#include "desktop/recorder.h"
#include "desktop/sceneview.h"
#include "desktop/settings.h"
#include "game/frmBrisko.h"

class QAction;
class QMenu;

namespace brisko::desktop {

class GameWindow : public QMainWindow, public forms::Host {
    Q_OBJECT

  public:
    explicit GameWindow(QWidget* parent = nullptr);
    ~GameWindow() override;

    brisko::frmBrisko& game() { return *game_; }
    SceneView& view() { return *view_; }

    // Start-up: the game's Form_Load. Wall-clock time counts from here.
    void start();

    // Runs `call` as one entry into the game, then brings the window up to
    // date: repaints what changed, follows the menu items' enabled states and
    // re-arms the timer. With the wall clock running, the game clock is first
    // brought up to wall time so late ticks come before the event. An entry
    // that arrives while another is still running (a tick or key during a
    // message box) or after the program has quit is not run; the result
    // says whether it ran.
    // `input`, when given, is what the player did, for the recorder.
    bool callGame(const std::function<void()>& call, const PlayerInput* input = nullptr);

    // Records the game from here on (desktop/recorder.h); the window tells
    // the recorder every move of the clock and every input.
    void setRecorder(std::unique_ptr<Recorder> recorder);
    Recorder* recorder() const { return recorder_.get(); }

    // Advances the game clock to `ms` milliseconds after start-up as the
    // timer's timeout does: every due tick fires, a timer that fell behind
    // fires once and is rescheduled from `ms`.
    void advanceTo(qint64 ms);

    // The real-time timer, on by default. Turned off, time moves only through
    // advanceTo; turned back on, wall time goes on from the game clock.
    void setWallClockRunning(bool on);
    bool wallClockRunning() const { return clock_.running(); }
    // Milliseconds of wall time since start-up, on the game clock's scale.
    qint64 wallTime() const { return clock_.wallTime(); }
    // Whether the real-time timer is armed, waiting for the next due tick.
    bool timerArmed() const { return timer_.isActive(); }
    // The wall time the armed timer is to wake at, or -1 when it is not armed.
    qint64 plannedWake() const { return timer_.isActive() ? plannedWake_ : -1; }
    // What the real-time timer does when it wakes.
    void wake();
    using WallClockSource = ClockPolicy::WallClock;
    void setWallClockSource(WallClockSource source);

    // Message boxes are real modal boxes unless a hook takes them.
    using MessageBoxHook = std::function<void(const QString& caption, const QString& text)>;
    void setMessageBoxHook(MessageBoxHook hook) { messageBoxHook_ = std::move(hook); }

    bool hasQuit() const { return quit_; }
    // The menu command of a menu item, found by the item's name ("mnuLevel(7)").
    QAction* menuAction(const QString& name) const;

    // The window system the game asks for.
    void MsgBox(const std::string& caption, const std::string& text) override;
    void Quit() override;
    void SetWindowSize(float widthTwips, float heightTwips) override;
    // The game's cues sound through the window's audio (muted: not at all).
    void Cue(std::string_view name) override;

    // The sound effects, and the player's settings they follow.
    Audio& audio() { return *audio_; }
    Settings& settings() { return *settings_; }

    // The comforts around the game (desktop/comfort.cpp): the walk and climb
    // keys held down, the clock standing still while a menu is open, the
    // pause when the player leaves for another program, the levels reached
    // in earlier runs.
    HeldKeys& heldKeys() { return held_; }
    // The program remembers the levels reached between runs and offers them
    // in Jump to Level at start-up (tools and tests start from none).
    void keepProgress();

    // Game controllers (desktop/gamepad.h): the program takes up the pads
    // plugged in, now and later (tools and tests start none, or their own).
    Gamepad& gamepad() { return *gamepad_; }
    void usePads() { gamepad_->watchDevices(); }

    // Zoom and full screen (desktop/zoom.cpp): the drawing area at a whole
    // zoom from 1 to the largest that fits the screen, remembered; full
    // screen at the largest zoom that fits it, centred.
    void setZoom(int zoom);
    int zoom() const { return view_->zoom(); }
    int largestZoom() const;
    void setFullScreen(bool on);
    bool isFullScreenView() const { return view_->filling(); }

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Tab is a character like any other: it does not move Qt's focus.
    bool focusNextPrevChild(bool) override { return false; }

  private:
    void buildMenus();
    void addSoundMenu();
    void addComforts(QMenu* view);
    void addZoomCommands(QMenu* view);
    int zoomThatFits(double share) const;
    // The player's zoom, or on the first run the largest at which the window
    // fits in about 90% of the screen.
    int initialZoom() const;
    // Types `code` the way a key does, inside an entry into the game.
    void typeKey(std::int16_t code);
    // A key (of the keyboard or a pad) went down: held or typed.
    void pressKey(int key, std::int16_t code, bool autoRepeat);
    // A pad's button or stick went down or came up.
    void padKey(const PadMap::Key& key);
    // Whether the NEXT button holds the focus, so Enter would press it.
    bool nextShown() const;
    void menuOpened(bool open);
    void playerLeft();
    void noteProgress();
    void syncMenus();
    void armTimer();
    // One entry into the game (see callGame), without re-arming the timer;
    // `seen` tells whether anything on screen changed.
    bool enter(const std::function<void()>& call, bool* seen, const PlayerInput* input = nullptr);
    void openReplay();
    bool mousePress(QPoint pixel);
    bool mouseRelease(QPoint pixel);

    std::unique_ptr<brisko::frmBrisko> game_;
    SceneView* view_ = nullptr;
    ClockPolicy clock_;
    QTimer timer_;
    qint64 plannedWake_ = -1;
    bool quit_ = false;
    bool shown_ = false;
    int depth_ = 0;
    std::uint64_t menuVersion_ = 0;
    std::vector<std::pair<forms::MenuItem*, QAction*>> actions_;
    forms::SceneObject* pressed_ = nullptr;
    MessageBoxHook messageBoxHook_;
    std::unique_ptr<Settings> settings_;
    Audio* audio_ = nullptr;
    HeldKeys held_;
    Gamepad* gamepad_ = nullptr;
    bool keepProgress_ = false;
    std::unique_ptr<Recorder> recorder_;
};

}  // namespace brisko::desktop
