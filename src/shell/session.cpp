/*
 * Stands between the face and the game. Every way in goes through enter, which keeps a depth count
 * so no entry starts inside another. Each entry catches the clock up, tells the watchers of an
 * input before its handler runs, and tells them entered afterwards. act is enter for the player's
 * own actions. Relay filters what the game says to the face: nothing after quit, and only the
 * window size while quiet. quietly holds the clock and sets quiet, and only then may playClock,
 * playInput and playOffer replay recorded moves and inputs into the game, told to the watchers as
 * in play.
 */
#include "shell/session.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <utility>

#include "game/codes.h"

namespace brisko::shell {

using forms::KeyRoute;
using forms::SceneObject;

// Between the game and the face: passes every request on, and notes the
// request to end the program so no entry follows it. While the session
// works quietly the face hears nothing but the window size.
class Session::Relay : public forms::Host {
  public:
    Relay(Session& s, forms::Host& face) : s_(s), face_(face) {}
    void MsgBox(const std::string& caption, const std::string& text) override {
        // Nothing reaches the face after the program has been told to quit, or while the session
        // is quiet.
        if (!s_.quit_ && !s_.quiet_) face_.MsgBox(caption, text);
    }
    void Quit() override {
        // While quiet, a replayed handler that ends the program is dropped, so replaying the end
        // of a game does not close it. quit_ makes enter refuse every later entry.
        if (s_.quit_ || s_.quiet_) return;
        s_.quit_ = true;
        face_.Quit();
    }
    // The window size passes even while quiet or after a quit.
    void SetWindowSize(float widthTwips, float heightTwips) override { face_.SetWindowSize(widthTwips, heightTwips); }
    void Cue(std::string_view name) override {
        if (!s_.quit_ && !s_.quiet_) face_.Cue(name);
    }

  private:
    Session& s_;
    forms::Host& face_;
};

namespace {

// Keeps count of the entries into the game, so none starts inside another.
class Entry {
  public:
    // The count falls again when the Entry leaves scope, on any way out, including a handler that
    // throws.
    explicit Entry(int& depth) : depth_(depth) { ++depth_; }
    ~Entry() { --depth_; }
    Entry(const Entry&) = delete;
    Entry& operator=(const Entry&) = delete;

  private:
    int& depth_;
};

bool Clickable(const SceneObject* o) {
    // A null object gives false; only a visible button with a click handler counts.
    return o && o->kind() == forms::Kind::Button && o->Visible && o->onClick;
}

PlayerInput KeyInput(std::int16_t code, const KeyRoute& route) {
    // Records the route's target and whether it is a press, so Deliver reaches the same object
    // whatever has the focus at replay.
    return {PlayerInput::Kind::Key, code, {}, route.target(), route.action() == KeyRoute::Action::Press};
}

// A fault said on standard error, in one line.
void Complain(const char* what, const std::exception& e) {
    // Built as one string so it goes out in a single fputs.
    std::string line = std::string("brisko: ") + what + ": " + e.what() + "\n";
    std::fputs(line.c_str(), stderr);
}

}  // namespace

// Plays a recorded input straight into the game, without the session's checks or watchers.
void Deliver(frmBrisko& game, const PlayerInput& in) {
    switch (in.kind) {
        case PlayerInput::Kind::Key:
            // With a target, the route is rebuilt to that very object; without one, the key goes
            // where the focus sends it at replay time.
            if (in.target) {
                // The object is the game's own: the input only names it.
                auto* target = const_cast<SceneObject*>(in.target);
                KeyRoute(in.press ? KeyRoute::Action::Press : KeyRoute::Action::Type, target, in.code)();
            } else if (const KeyRoute route = game.scene.routeKey(in.code)) {
                route();
            }
            return;
        case PlayerInput::Kind::Next:
            game.cmdgo.SetFocus();
            if (game.cmdgo.onClick) game.cmdgo.onClick();
            return;
        case PlayerInput::Kind::Menu:
            // An unknown menu name does nothing.
            if (forms::MenuItem* m = game.scene.findMenu(in.menu)) m->choose();
            return;
    }
}

// The game is built with the relay, and clock_ refers to the game's clock, so the relay must exist
// before the game and the game before clock_.
Session::Session(forms::Host& face)
    : relay_(std::make_unique<Relay>(*this, face)),
      game_(std::make_unique<frmBrisko>(*relay_)),
      clock_(game_->clock) {
    // Smooth walking: a held walk key is typed just before every movement tick.
    clock_.setBeforeTick(
        &game_->tmrmove, [this] { return held_.holding(); },
        [this] {
            // typeKey does not enter again: this runs inside the entry that plays the tick.
            if (const auto code = held_.beforeMoveTick()) typeKey(*code);
        });
    // Each move of the clock is told to the watchers before it happens.
    clock_.setMoveObserver([this](bool catchUp, std::int64_t to) {
        tell([&](SessionWatcher& w) { w.clockMoves(catchUp, to); });
    });
}

Session::~Session() = default;

void Session::setWatcher(SessionWatcher* watcher) { watcher_ = watcher; }

void Session::addWatcher(SessionWatcher* watcher) {
    // Null and duplicate watchers are ignored; removeWatcher erases every match.
    if (watcher && std::find(others_.begin(), others_.end(), watcher) == others_.end()) others_.push_back(watcher);
}

void Session::removeWatcher(SessionWatcher* watcher) { std::erase(others_, watcher); }

void Session::start() {
    // Starts once only; Form_Load runs as the first entry.
    if (clock_.started()) return;
    clock_.start();
    enter([this] { game_->Form_Load(); });
}

bool Session::enter(const std::function<void()>& call, const PlayerInput* input) {
    // Returns false and tells nothing after a quit or while another entry runs.
    if (quit_ || depth_ > 0) return false;
    Entry entry(depth_);
    try {
        // Ticks that are due happen before the call, so an input meets the game as it stands now.
        clock_.catchUp();
        // Checked again because the catch-up may have ended the program.
        if (call && !quit_) {
            if (input) {
                touched_ = true;
                tell([input](SessionWatcher& w) { w.input(*input); });
            }
            call();
        }
    } catch (const std::exception& e) {
        // A fault in one handler must not take the whole program down.
        Complain("a game handler failed", e);
    }
    // Watchers hear entered after every entry, even one whose handler failed or that had no call.
    tell([](SessionWatcher& w) { w.entered(); });
    return true;
}

bool Session::act(const std::function<void()>& call, const PlayerInput* input) {
    // std::exchange clears beforeAct_ before calling it, so it runs once, at the top level and
    // never while quiet.
    if (beforeAct_ && depth_ == 0 && !quiet_) std::exchange(beforeAct_, nullptr)();
    // Anything but the timer is the player at work: every tick on time.
    clock_.playerActed();
    return enter(call, input);
}

// ---- Inputs ------------------------------------------------------------------

void Session::typeKey(std::int16_t code) {
    // Called from inside an entry, so it neither enters nor catches up; a key with no route is
    // dropped without a word to the watchers.
    const KeyRoute route = game_->scene.routeKey(code);
    if (!route) return;
    // A key like any other, in the recorded game too.
    touched_ = true;
    const PlayerInput in = KeyInput(code, route);
    tell([&in](SessionWatcher& w) { w.input(in); });
    route();
}

bool Session::pressKey(int id, std::int16_t code, bool autoRepeat) {
    if (quit_) return false;
    if (code == kRewindCode) {
        // The rewind key never reaches the game. id 0 is stored as -1, so a rewindKey_ of 0 means
        // not held. Auto-repeats and a second press are ignored.
        if (autoRepeat || rewindKey_ != 0) return false;
        rewindKey_ = id == 0 ? -1 : id;
        if (onRewindKey) onRewindKey(true);
        return false;
    }
    if (!held_.press(id, code, autoRepeat)) return false;
    // Where the key goes is decided now, before the ticks it waited for.
    const KeyRoute route = game_->scene.routeKey(code, autoRepeat);
    if (!route) return false;
    const PlayerInput in = KeyInput(code, route);
    return act([route] { route(); }, &in);
}

void Session::releaseKey(int id, bool autoRepeat) {
    // Only a release that is not an auto-repeat, from the same id, lets the rewind key go.
    if (rewindKey_ != 0 && (id == 0 ? -1 : id) == rewindKey_ && !autoRepeat) {
        rewindKey_ = 0;
        if (onRewindKey) onRewindKey(false);
        return;
    }
    held_.release(id, autoRepeat);
}

void Session::releaseAllKeys() {
    held_.releaseAll();
    // Maps -1 back to id 0 so that releaseKey matches it.
    if (rewindKey_ != 0) releaseKey(rewindKey_ == -1 ? 0 : rewindKey_, false);
}

bool Session::pressNamedKey(int id, const std::string& name, char32_t text, bool commandHeld, bool autoRepeat) {
    // With no character for the key, gives false.
    const auto code = CharacterFor(bindings_, name, text, nextShown(), commandHeld);
    return code && pressKey(id, *code, autoRepeat);
}

bool Session::mouseDown(SceneObject* over) {
    // pressed_ is remembered even after a quit; the press only gives the focus, and the click
    // waits for mouseUp over the same button.
    pressed_ = Clickable(over) ? over : nullptr;
    if (!pressed_ || quit_) return false;
    SceneObject* button = pressed_;
    return act([button] { button->SetFocus(); });
}

bool Session::mouseUp(SceneObject* over) {
    SceneObject* button = pressed_;
    pressed_ = nullptr;
    // A release elsewhere, or over a button no longer clickable, clicks nothing.
    if (!button || over != button || !Clickable(button)) return false;
    // The one button is NEXT: a script's `next` gives it the focus and clicks it.
    const PlayerInput in{PlayerInput::Kind::Next, 0, {}};
    return act([button] { button->onClick(); }, &in);
}

bool Session::chooseMenu(const std::string& name) {
    forms::MenuItem* m = game_->scene.findMenu(name);
    // Refuses disabled items, separators and items without a handler.
    if (quit_ || !m || !m->Enabled() || m->separator() || !m->onClick) return false;
    const PlayerInput in{PlayerInput::Kind::Menu, 0, name};
    return act([m] { m->choose(); }, &in);
}

// ---- Time ----------------------------------------------------------------------

bool Session::wake(const std::function<bool()>& repaint) {
    // A change in the menus' version across the entry counts as something seen, as a repaint does.
    const std::uint64_t menus = menuVersion();
    // An empty call only catches the clock up.
    if (!enter({})) return false;
    const bool seen = repaint ? repaint() : false;
    clock_.woke(seen || menus != menuVersion());
    return true;
}

std::optional<ClockPolicy::Wake> Session::plan(const std::function<bool()>& covered) {
    // No plan after a quit or inside an entry.
    if (quit_ || depth_ > 0) return std::nullopt;
    return clock_.plan(covered);
}

bool Session::advanceTo(std::int64_t ms) {
    return act([this, ms] { clock_.playTo(ms); });
}

void Session::setRunning(bool on) {
    if (on == clock_.running()) return;
    // Ticks put off until now happen before the clock stops.
    if (!on && clock_.sleeping()) enter({});
    clock_.setRunning(on);
}

void Session::setMenuOpen(bool open) {
    // Opening a menu releases the held keys and plays the due ticks before the clock stops for the
    // menu.
    if (quit_ || open == clock_.menuOpen()) return;
    if (open) {
        held_.releaseAll();
        enter({});
    }
    clock_.setMenuOpen(open);
}

void Session::holdTime(bool on) {
    // timeHeld_ is kept so that quietly can give the clock its hold back when it ends.
    if (quit_ || on == timeHeld_) return;
    if (on) {
        held_.releaseAll();
        enter({});
    }
    timeHeld_ = on;
    clock_.setHeld(on);
}

// ---- Other moments -------------------------------------------------------------

bool Session::quietly(const std::function<void()>& how) {
    // Refused after a quit, inside another quiet spell, or inside an entry.
    if (quit_ || quiet_ || depth_ > 0) return false;
    // Ticks put off until now happen first, in the face's sight.
    if (clock_.sleeping()) enter({});
    // The clock is held so that wall time does not move the game while `how` puts it at another
    // moment.
    quiet_ = true;
    clock_.setHeld(true);
    try {
        how();
    } catch (const std::exception& e) {
        Complain("putting the game at another moment failed", e);
    }
    quiet_ = false;
    // Held keys and a pressed button belong to the moment left behind, so they are dropped.
    held_.releaseAll();
    pressed_ = nullptr;
    // Wall time goes on from the game clock, or does once the rewind is let go.
    clock_.setHeld(timeHeld_);
    return true;
}

void Session::playClock(bool catchUp, std::int64_t to) {
    // Works only inside quietly and outside an entry. Each replayed move is its own entry and is
    // told to the watchers as in play.
    if (!quiet_ || depth_ > 0) return;
    Entry entry(depth_);
    tell([&](SessionWatcher& w) { w.clockMoves(catchUp, to); });
    catchUp ? game_->clock.catchUpTo(to) : game_->clock.advanceTo(to);
    tell([](SessionWatcher& w) { w.entered(); });
}

void Session::playInput(const PlayerInput& in) {
    if (!quiet_ || depth_ > 0) return;
    Entry entry(depth_);
    touched_ = true;
    tell([&in](SessionWatcher& w) { w.input(in); });
    Deliver(*game_, in);
    tell([](SessionWatcher& w) { w.entered(); });
}

void Session::playOffer(const std::string& menu) {
    if (!quiet_ || depth_ > 0) return;
    forms::MenuItem* m = game_->scene.findMenu(menu);
    // An unknown menu name is ignored, and nothing is told.
    if (!m) return;
    Entry entry(depth_);
    touched_ = true;
    tell([&menu](SessionWatcher& w) { w.levelOffered(menu); });
    m->setEnabled(true);
    tell([](SessionWatcher& w) { w.entered(); });
}

void Session::rewound(std::int64_t at, const SessionWatcher* except) {
    tell([&](SessionWatcher& w) {
        // Every watcher but `except` hears of the rewind.
        if (&w != except) w.rewound(at);
    });
}

// ---- The player's comforts ---------------------------------------------------

void Session::applySettings(const SettingValues& values) {
    setSmoothWalking(values.number("smoothWalking") != 0);
    setPauseWhenAway(values.number("pauseWhenAway") != 0);
    for (const ActionInfo& a : Actions()) {
        const std::vector<std::string>& keys = values.keys(KeysSetting(a.name));
        // Every slot of the action is cleared first, then filled from the saved keys. Keys past
        // kKeysPerAction are dropped; with two keys saved, the slots from 2 up stay empty.
        for (std::size_t i = 0; i < kKeysPerAction; ++i) bindings_.bind(a.action, i, "");
        for (std::size_t i = 0; i < keys.size() && i < kKeysPerAction; ++i) bindings_.bind(a.action, i, keys[i]);
    }
}

void Session::playerLeft() {
    // Keys are always released; Esc is typed only when pause-when-away is on and the game is in
    // play, as an act of the player.
    held_.releaseAll();
    if (quit_ || !pauseWhenAway_ || !inPlay()) return;
    act([this] { typeKey(key::kEsc); });
}

void Session::offerLevels(const std::set<int>& levels) {
    act([this, &levels] {
        for (int n : levels) {
            // Levels out of range or already enabled are skipped, so the watchers hear only new
            // offers.
            if (n < game_->mnuLevel.first() || n > game_->mnuLevel.last() || game_->mnuLevel[n].Enabled()) continue;
            // The recorded game starts from the same menu.
            touched_ = true;
            tell([&](SessionWatcher& w) { w.levelOffered(game_->mnuLevel[n].name()); });
            game_->mnuLevel[n].setEnabled(true);
        }
    });
}

std::set<int> Session::levelsOffered() const {
    std::set<int> out;
    for (int n = game_->mnuLevel.first(); n <= game_->mnuLevel.last(); ++n)
        if (game_->mnuLevel[n].Enabled()) out.insert(n);
    return out;
}

// ---- What the player sees --------------------------------------------------------

bool Session::inPlay() const { return game_->tmrmove.Enabled() && !game_->lblPause.Visible; }

bool Session::nextShown() const {
    const SceneObject* focus = game_->scene.focus();
    // The focus is taken for NEXT only when it is a visible button with a click handler and no key
    // handler.
    return focus && focus->Visible && focus->kind() == forms::Kind::Button && focus->onClick && !focus->onKeyPress;
}

}  // namespace brisko::shell
