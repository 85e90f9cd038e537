// The game's main window: the desktop's face of the session (shell/session.h).
// It serves as the game's window system (message boxes, quitting, window
// size, cues), turns Qt's events into the session's inputs (keys, clicks,
// menu commands, the wall-clock timer, a menu opening, the keyboard leaving)
// and paints what changed. The rules of the player's side are the session's;
// the window holds none of its own.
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
#include "desktop/extras.h"
#include "desktop/gamepad.h"
#include "desktop/recorder.h"
#include "desktop/sceneview.h"
#include "desktop/settings.h"
#include "desktop/zoom.h"
#include "game/frmBrisko.h"
#include "shell/menus.h"
#include "shell/session.h"

class QAction;
class QMenu;

namespace brisko::desktop {

class AwayWatch;

class GameWindow : public QMainWindow, public forms::Host {
    Q_OBJECT

  public:
    explicit GameWindow(QWidget* parent = nullptr);
    ~GameWindow() override;

    brisko::frmBrisko& game() { return session_->game(); }
    shell::Session& session() { return *session_; }
    SceneView& view() { return *view_; }

    // Start-up: the game's Form_Load. Wall time counts from here.
    void start();

    // Runs `call` as one entry into the game for the player (the session's
    // act), then brings the window up to date: repaints what changed,
    // follows the menu items' enabled states and re-arms the timer. The
    // result says whether it ran. `input`, when given, is what the player
    // did, for the recorder.
    bool callGame(const std::function<void()>& call, const PlayerInput* input = nullptr);

    // Records the game from here on (desktop/recorder.h): the session tells
    // the recorder every move of the clock and every input.
    void setRecorder(std::unique_ptr<Recorder> recorder);
    Recorder* recorder() const { return recorder_.get(); }

    // Advances the game clock to `ms` milliseconds after start-up as the
    // timer's timeout does: every due tick fires.
    void advanceTo(qint64 ms);

    // The real-time timer, on by default. Turned off, time moves only through
    // advanceTo; turned back on, wall time goes on from the game clock.
    void setWallClockRunning(bool on);
    bool wallClockRunning() const { return session_->clock().running(); }
    // Milliseconds of wall time since start-up, on the game clock's scale.
    qint64 wallTime() const { return session_->clock().wallTime(); }
    // Whether the real-time timer is armed, waiting for the next due tick.
    bool timerArmed() const { return timer_.isActive(); }
    // The wall time the armed timer is to wake at, or -1 when it is not armed.
    qint64 plannedWake() const { return timer_.isActive() ? plannedWake_ : -1; }
    // What the real-time timer does when it wakes.
    void wake();
    using WallClockSource = shell::ClockPolicy::WallClock;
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
    // What the player's extras say: standard error and a box, even as the
    // window closes (a game that could not be kept).
    void tellPlayer(const std::string& text);

    // The window's services, built together when it opens: the player's
    // settings, the sound, the pads, the zoom, the watch on the player
    // leaving; the recorder comes from the program.
    Audio& audio() { return *audio_; }
    Settings& settings() { return *settings_; }
    Gamepad& gamepad() { return *gamepad_; }
    Zoom& zoomControl() { return *zoom_; }
    shell::HeldKeys& heldKeys() { return session_->heldKeys(); }
    // The rewind, the kept game, the timer, the ghost, the best scores.
    shell::Extras& extras() { return extras_->extras(); }

    // The program remembers the levels reached between runs and offers them
    // in Jump to Level at start-up, and keeps the extras (the game under way
    // at the close, best times and scores, the best runs) beside the
    // settings (tools and tests start from none and keep nothing).
    void keepProgress();
    // The program takes up the pads plugged in, now and later (tools and
    // tests start none, or their own).
    void usePads() { gamepad_->watchDevices(); }

    // The player's keys, by action (View > Controls): kept in the settings
    // and followed from the next key on.
    void setKeys(const shell::KeyTable& keys);

    // Zoom and full screen (desktop/zoom.h).
    void setZoom(int zoom) { zoom_->setZoom(zoom); }
    int zoom() const { return view_->zoom(); }
    double scale() const { return view_->scale(); }
    int largestZoom() const { return zoom_->largestZoom(); }
    void setFullScreen(bool on) { zoom_->setFullScreen(on); }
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
    void buildServices();
    void buildGameMenus();
    void buildFaceMenus();
    void runCommand(const shell::MenuCommand& item, bool checked);
    // After an entry into the game: repaints what changed (says whether
    // anything did) and follows the menus.
    bool afterEntry();
    void syncMenus();
    void armTimer();
    // A key (of the keyboard or a pad) went down.
    void pressKey(int id, std::int16_t code, bool autoRepeat);
    // A pad's button or stick went down or came up.
    void padKey(const shell::PadMap::Key& key);
    void menuOpened(bool open);
    void playerLeft();
    void openReplay();
    // View > Controls: the player's keys (desktop/controlsdialog.h).
    void openControls();
    bool mousePress(QPoint pixel);
    bool mouseRelease(QPoint pixel);

    std::unique_ptr<shell::Session> session_;
    SceneView* view_ = nullptr;
    QTimer timer_;
    qint64 plannedWake_ = -1;
    bool quit_ = false;
    bool shown_ = false;
    std::uint64_t menuVersion_ = 0;
    std::vector<std::pair<forms::MenuItem*, QAction*>> actions_;
    MessageBoxHook messageBoxHook_;
    std::unique_ptr<Settings> settings_;
    Audio* audio_ = nullptr;
    Gamepad* gamepad_ = nullptr;
    Zoom* zoom_ = nullptr;
    AwayWatch* away_ = nullptr;
    bool keepProgress_ = false;
    bool altAlone_ = false;   // Alt is down, no other key since
    bool altOpened_ = false;  // Alt alone went down and up: the menu bar took it
    std::unique_ptr<Recorder> recorder_;
    std::unique_ptr<ExtrasFace> extras_;
    QAction* continue_ = nullptr;
};

}  // namespace brisko::desktop
