// The session: one game as a player plays it, the same on every face.
//
// A face (the desktop window, the web page) turns its platform's events into
// the session's terms (a key went down, a button was clicked, a menu item
// chosen, the timer went off, a menu of its own opened, the player left) and
// paints what the scene shows. The session holds the rules of the player's
// side around the game:
//
// - Entries: every input is one entry into the game, none inside another
//   and none after the game has asked to end the program; before it the
//   game clock is brought up to wall time, so the ticks the input waited for
//   come first (the clock policy, shell/clockpolicy.h).
// - Keys: what a key types (shell/controls.h), and the walk and climb keys
//   held down, typed before every movement tick (shell/heldkeys.h).
// - Time stands still while a menu of the face is open, and while the face is
//   hidden; during play the game pauses as Esc would when the player leaves
//   for another program, unless the player turned that off.
// - The levels reached: offered again in Jump to Level at start-up.
// - Watchers (the recorder, the rewind, the level timer) hear every move of
//   the clock and every input in the order the game takes them, which is the
//   order a replay plays them.
// - Other moments: the game can be put back at an earlier moment of its
//   timeline (a rewind, shell/rewind.h) or a recorded game played into it at
//   full speed (a kept game brought back, shell/keep.h), out of the face's
//   sight: no message box, no cue, the wall clock standing still meanwhile.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "forms/forms.h"
#include "game/frmBrisko.h"
#include "shell/clockpolicy.h"
#include "shell/controls.h"
#include "shell/heldkeys.h"
#include "shell/settings.h"

namespace brisko::shell {

// One thing the player did that reached the game.
struct PlayerInput {
    enum class Kind { Key, Next, Menu };
    Kind kind = Kind::Key;
    std::int16_t code = 0;  // Key: the character as the game receives it
    std::string menu;       // Menu: the item's name, "mnuLevel(3)"
    // Key: where it was sent, decided before the ticks it waited for
    // (forms::Scene::routeKey): the object, and whether it is pressed.
    const forms::SceneObject* target = nullptr;
    bool press = false;
};

// Told what reaches the game, in the order the game takes it.
class SessionWatcher {
  public:
    virtual ~SessionWatcher() = default;
    // The game clock is about to move to `to`: every tick on time
    // (`catchUp` false), or each late timer once (forms::Clock::catchUpTo).
    virtual void clockMoves(bool catchUp, std::int64_t to) = 0;
    // An input reaches the game now, inside an entry.
    virtual void input(const PlayerInput& in) = 0;
    // A level reached in an earlier run is offered in Jump to Level (the
    // menu item `name`, "mnuLevel(3)", enabled) before any input.
    virtual void levelOffered(const std::string& name) = 0;
    // An entry into the game is over.
    virtual void entered() = 0;
    // The game was put back at an earlier moment of its timeline, game time
    // `at` (a rewind; a game brought back starts again from start-up, at
    // 0): whatever was heard after that moment did not happen, and the game
    // goes on from there.
    virtual void rewound(std::int64_t at) { static_cast<void>(at); }
};

// Delivers an input to the game as the session delivers it: a key where its
// route says (to `target` when it has one, else where the focus sends it
// now), NEXT given the focus and clicked, a menu item chosen.
void Deliver(frmBrisko& game, const PlayerInput& in);

class Session {
  public:
    // `face` is the face's window system: the game's message boxes, window
    // size and cues go there, and its request to end the program, once.
    explicit Session(forms::Host& face);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    frmBrisko& game() { return *game_; }
    const frmBrisko& game() const { return *game_; }
    ClockPolicy& clock() { return clock_; }
    const ClockPolicy& clock() const { return clock_; }
    HeldKeys& heldKeys() { return held_; }
    Bindings& bindings() { return bindings_; }

    // Start-up, the game's Form_Load: wall time counts from here.
    void start();
    bool started() const { return clock_.started(); }
    // The game has asked to end the program, or the face closed: nothing
    // reaches the game any more.
    bool quit() const { return quit_; }
    void close() { quit_ = true; }

    // One entry into the game (see above): the clock caught up, then `call`
    // (may be empty: a timer wake), the watcher told of `input` first. Not
    // run inside another entry or after quitting; the result says whether
    // it ran. A handler that throws is reported on standard error; the
    // program goes on.
    bool enter(const std::function<void()>& call, const PlayerInput* input = nullptr);
    // As enter, for the player at work: the clock leaves any quiet sleep,
    // every tick on time.
    bool act(const std::function<void()>& call, const PlayerInput* input = nullptr);
    bool inEntry() const { return depth_ > 0; }

    // ---- Inputs --------------------------------------------------------------

    // A key went down: `id` names the physical key (the same at its
    // release; any number a face likes, pad buttons below kPadKeyBase),
    // `code` is the character it types, `autoRepeat` the keyboard's own
    // repeat. A walk key held down walks on its own: its repeats are not
    // typed. True when the game took it.
    bool pressKey(int id, std::int16_t code, bool autoRepeat);
    void releaseKey(int id, bool autoRepeat);
    // Every key counts as let go: the keyboard went elsewhere.
    void releaseAllKeys();
    // A key that types kRewindCode (shell/controls.h) reaches no game: it
    // goes down and comes up here (its keyboard repeats left out), for
    // whoever runs the rewind (shell/extras.h).
    std::function<void(bool held)> onRewindKey;
    // A key by name (shell/controls.h): its character through the player's
    // bindings, then as pressKey. `text` is the character the keyboard
    // says it typed (0 for none); `commandHeld`: Ctrl, Alt or Meta is held
    // with it, and it types nothing.
    bool pressNamedKey(int id, const std::string& name, char32_t text, bool commandHeld, bool autoRepeat);

    // The mouse pressed on a shown button gives it the focus; let go over
    // the same button, it clicks it (a script's `next`). `over` is the
    // button under the pointer (or null).
    bool mouseDown(forms::SceneObject* over);
    bool mouseUp(forms::SceneObject* over);
    const forms::SceneObject* pressed() const { return pressed_; }

    // A menu item of the game chosen: only an enabled one with something to do.
    bool chooseMenu(const std::string& name);

    // ---- Time ------------------------------------------------------------

    // The face's timer went off: the clock brought up to wall time.
    // `repaint` paints what changed and says whether the player could see
    // anything of it; quiet wakes of a covered scene let the clock sleep.
    bool wake(const std::function<bool()>& repaint);
    // When the face should wake next, or nothing while nothing will change
    // until the player acts. `covered` says whether something opaque covers
    // the whole drawing area.
    std::optional<ClockPolicy::Wake> plan(const std::function<bool()>& covered);
    // The game clock played to `ms` after start-up as the face's timer plays
    // it: every due tick fires, a timer that fell behind fires once and goes
    // on from `ms` (for tools and tests that hold the clock themselves).
    bool advanceTo(std::int64_t ms);
    // The wall clock drives the game only while running (the face shown,
    // not held by a test); started again, wall time goes on from the game clock.
    void setRunning(bool on);
    // A menu of the face opened or the last one closed: the ticks due up to
    // the opening are played, none is owed for the time it was open.
    void setMenuOpen(bool open);
    // The player holds the rewind: the game clock stands still, as under a
    // menu, until let go; every key counts as let go.
    void holdTime(bool on);
    bool timeHeld() const { return timeHeld_; }

    // ---- Other moments ---------------------------------------------------

    // Runs `how` out of the face's sight: outside any entry, the face
    // hearing nothing of the game (no message box, no cue, no request to end
    // the program) and the wall clock not driving it. `how` may write the
    // game freely (a snapshot put back) or play a recorded game into it
    // (playClock, playInput, playOffer). Afterwards wall time goes on from
    // the game clock, every key counts as let go and no button is half
    // clicked. False, and nothing run, inside an entry or after quitting.
    bool quietly(const std::function<void()>& how);
    // Inside quietly: the game clock moves to `to` as a recorded game says,
    // every tick on time or (`catchUp`) each late timer once; an input, or
    // a level offered, as the recorded game holds it. Each is an entry of
    // its own that every watcher hears as it heard the first time.
    void playClock(bool catchUp, std::int64_t to);
    void playInput(const PlayerInput& in);
    void playOffer(const std::string& menu);
    // Tells every watcher but `except` that the game was put back at game
    // time `at` (SessionWatcher::rewound).
    void rewound(std::int64_t at, const SessionWatcher* except = nullptr);
    // Nothing has reached the game since start-up: no input, no level
    // offered. A kept game can be brought back only into such a game.
    bool untouched() const { return !touched_; }
    // Runs `first` once, outside any entry, before the next act() (the
    // player's next input) does anything: the levels reached, offered only
    // once the player has not chosen to continue a kept game.
    void beforeNextAct(std::function<void()> first) { beforeAct_ = std::move(first); }

    // ---- The player's comforts -------------------------------------------

    // The player's settings that are the session's to follow: smooth
    // walking, the pause when away, the keys. A face calls it once the
    // settings are read and after every change.
    void applySettings(const SettingValues& values);

    // Smooth walking (shell/heldkeys.h): on by default.
    void setSmoothWalking(bool on) {
        if (on != held_.enabled()) held_.setEnabled(on);
    }
    bool smoothWalking() const { return held_.enabled(); }
    // The keyboard went to another program: keys held are let go, and during
    // play the game pauses as Esc would, unless turned off.
    void setPauseWhenAway(bool on) { pauseWhenAway_ = on; }
    bool pauseWhenAway() const { return pauseWhenAway_; }
    void playerLeft();

    // The levels reached in earlier runs, offered in Jump to Level as if
    // reached in this one (before any input; the watcher is told).
    void offerLevels(const std::set<int>& levels);
    // The levels Jump to Level offers now.
    std::set<int> levelsOffered() const;

    // ---- What the player sees ----------------------------------------------

    // The game is in play: Brisko's timer runs (not paused, not between screens).
    bool inPlay() const;
    // The NEXT button holds the focus, so Space and Enter would press it.
    bool nextShown() const;
    // Grows whenever a menu item's enabled state changes.
    std::uint64_t menuVersion() const { return game_->scene.menuVersion(); }

    // The recorder's place: one watcher, replaced by the next one set.
    void setWatcher(SessionWatcher* watcher);
    SessionWatcher* watcher() const { return watcher_; }
    // Further watchers (the rewind, the level timer), heard after the one
    // set above, in the order they were added.
    void addWatcher(SessionWatcher* watcher);
    void removeWatcher(SessionWatcher* watcher);

    // Pad buttons have key ids of their own, at and below this.
    static constexpr int kPadKeyBase = -1000;

  private:
    class Relay;
    void typeKey(std::int16_t code);
    template <class F>
    void tell(F&& f) {
        if (watcher_) f(*watcher_);
        for (std::size_t i = 0; i < others_.size(); ++i) f(*others_[i]);
    }

    std::unique_ptr<Relay> relay_;
    std::unique_ptr<frmBrisko> game_;
    ClockPolicy clock_;
    HeldKeys held_;
    Bindings bindings_;
    SessionWatcher* watcher_ = nullptr;
    std::vector<SessionWatcher*> others_;
    forms::SceneObject* pressed_ = nullptr;
    int depth_ = 0;
    bool quit_ = false;
    bool quiet_ = false;
    bool timeHeld_ = false;
    bool touched_ = false;
    bool pauseWhenAway_ = true;
    int rewindKey_ = 0;  // the id of the key holding the rewind, 0: none
    std::function<void()> beforeAct_;
};

}  // namespace brisko::shell
