// The game as a JavaScript module: a thin layer over the same game window the
// desktop stands on. The page draws what the scene holds, sends keys, clicks,
// menu choices and the time, and shows what the game asks of its host.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "shell/clockpolicy.h"
#include "shell/heldkeys.h"
#include "game/frmBrisko.h"
#include "game/state_dump.h"
#include "game_setup.h"
#include "script/script.h"

namespace brisko::web {
namespace {

using emscripten::val;

const char* KindName(forms::Kind k) {
    switch (k) {
        case forms::Kind::Sprite:
            return "Sprite";
        case forms::Kind::Shape:
            return "Shape";
        case forms::Kind::Label:
            return "Label";
        case forms::Kind::TextBox:
            return "TextBox";
        case forms::Kind::Button:
            return "Button";
        case forms::Kind::PicturePanel:
            return "PicturePanel";
    }
    return "Sprite";
}

// The page's host object: every callback is optional, and none may throw
// (an exception would leave the game halfway through a handler).
class PageHost : public forms::Host {
  public:
    explicit PageHost(val js) : js_(std::move(js)) {}
    void MsgBox(const std::string& caption, const std::string& text) override {
        if (has("msgBox")) js_.call<void>("msgBox", caption, text);
    }
    void Quit() override {
        quit_ = true;
        if (has("quit")) js_.call<void>("quit");
    }
    void SetWindowSize(float widthTwips, float heightTwips) override {
        if (has("setWindowSize")) js_.call<void>("setWindowSize", widthTwips, heightTwips);
    }
    void Cue(std::string_view name) override {
        if (has("cue")) js_.call<void>("cue", std::string(name));
    }

    bool quitAsked() const { return quit_; }

  private:
    bool has(const char* name) const {
        return js_.typeOf().as<std::string>() == "object" && js_[name].typeOf().as<std::string>() == "function";
    }
    val js_;
    bool quit_ = false;
};

// A time from the page, in whole milliseconds; nothing for a time that is
// not a number.
bool WholeMs(double ms, std::int64_t& out) {
    if (!std::isfinite(ms)) return false;
    constexpr double kLimit = 9.0e15;
    out = static_cast<std::int64_t>(std::floor(std::fmax(-kLimit, std::fmin(kLimit, ms))));
    return true;
}

class Game {
  public:
    explicit Game(val host) : host_(std::move(host)), game_(std::make_unique<frmBrisko>(host_)), policy_(game_->clock) {
        const auto& objects = game_->scene.objects();
        for (std::size_t i = 0; i < objects.size(); ++i) index_[objects[i]] = static_cast<int>(i);
        // Smooth walking: a held walk key is typed just before every movement tick.
        policy_.setBeforeTick(
            &game_->tmrmove, [this] { return held_.holding(); },
            [this] {
                if (const auto code = held_.beforeMoveTick()) typeKey(*code);
            });
    }

    // Start-up, as the desktop's window runs it once when it opens: wall
    // time counts from here.
    void start() {
        if (started_) return;
        started_ = true;
        policy_.start();
        game_->Form_Load();
    }

    int objectCount() const { return static_cast<int>(game_->scene.objects().size()); }

    val look(int i) const {
        const forms::SceneObject* o = object(i);
        if (!o) return val::undefined();
        val v = val::object();
        v.set("name", o->name());
        v.set("kind", std::string(KindName(o->kind())));
        v.set("picture", o->picture);
        v.set("foreColor", o->foreColor);
        v.set("backColor", o->backColor);
        v.set("transparentBack", o->transparentBack);
        v.set("align", std::string(o->align == forms::Align::Center ? "Center" : "Left"));
        val font = val::object();
        font.set("name", o->font.name);
        font.set("size", o->font.points);
        font.set("bold", o->font.bold);
        font.set("italic", o->font.italic);
        font.set("underline", false);
        v.set("font", font);
        v.set("focusable", o->focusable);
        return v;
    }

    double version() const { return static_cast<double>(game_->scene.version()); }
    double menuVersion() const { return static_cast<double>(game_->scene.menuVersion()); }

    val geometry() const {
        const auto& objects = game_->scene.objects();
        std::vector<double> g;
        g.reserve(objects.size() * 5);
        for (const forms::SceneObject* o : objects) {
            g.push_back(o->Left);
            g.push_back(o->Top);
            g.push_back(o->Width);
            g.push_back(o->Height);
            g.push_back(o->Visible ? 1 : 0);
        }
        return Copy<double>("Float64Array", g);
    }

    std::string caption(int i) const {
        const forms::SceneObject* o = object(i);
        return o ? o->Caption.str() : std::string();
    }
    std::string text(int i) const {
        const forms::SceneObject* o = object(i);
        return o ? o->Text.str() : std::string();
    }

    val backToFront() const {
        std::vector<int> order;
        for (const forms::SceneObject* o : game_->scene.backToFront()) order.push_back(index_.at(o));
        return Copy<int>("Int32Array", order);
    }

    int focus() const {
        const forms::SceneObject* o = game_->scene.focus();
        return o ? index_.at(o) : -1;
    }

    val menus() const {
        const auto& menus = game_->scene.menus();
        std::unordered_map<const forms::MenuItem*, int> at;
        for (std::size_t i = 0; i < menus.size(); ++i) at[menus[i]] = static_cast<int>(i);
        val list = val::array();
        for (const forms::MenuItem* m : menus) {
            val v = val::object();
            v.set("name", m->name());
            v.set("caption", m->caption());
            v.set("shortcut", m->shortcut());
            v.set("enabled", m->Enabled());
            v.set("parent", m->parent() ? at.at(m->parent()) : -1);
            list.call<void>("push", v);
        }
        return list;
    }

    // As a click on the item: only an enabled item with something to do.
    bool chooseMenu(const std::string& name) {
        forms::MenuItem* m = game_->scene.findMenu(name);
        if (quit_() || !m || !m->Enabled() || m->separator() || !m->onClick) return false;
        m->choose();
        return true;
    }

    // One typed character, where the focus sends it; `held` for the
    // keyboard's repeat.
    bool key(int code, bool held) {
        if (quit_() || code < 0 || code > 0x7fff) return false;
        const forms::KeyRoute route = game_->scene.routeKey(static_cast<std::int16_t>(code), held);
        if (!route) return false;
        route();
        return true;
    }

    // A click on a shown button: it takes the focus and runs, as NEXT does
    // under the mouse.
    bool click(int i) {
        forms::SceneObject* o = object(i);
        if (quit_() || !o || o->kind() != forms::Kind::Button || !o->Visible || !o->onClick) return false;
        o->SetFocus();
        o->onClick();
        return true;
    }

    double now() const { return static_cast<double>(game_->clock.now()); }
    double nextDue() const { return static_cast<double>(game_->clock.nextDue()); }

    void advanceTo(double ms) {
        std::int64_t t;
        if (WholeMs(ms, t)) game_->clock.advanceTo(t);
    }
    void catchUpTo(double ms) {
        std::int64_t t;
        if (WholeMs(ms, t)) game_->clock.catchUpTo(t);
    }

    std::string stateDump() const { return StateDump(*game_); }
    std::string stateHash() const { return script::HashText(StateHash(*game_)); }
    // The script engine on a game of the script's own, this one left alone.
    val runScript(const std::string& text) const;

    // ---- The desktop window's rules, for a page that plays in wall time ----
    // The same clock policy and held keys the desktop window uses
    // (shell/clockpolicy.h, shell/heldkeys.h); every input below first
    // brings the game clock up to wall time, as the window does.

    // Milliseconds from `wall()` (a function of the page) in place of the
    // system's monotonic clock; wall time goes on from the game clock.
    void setWallClock(val wall) {
        policy_.setWallClock([wall] {
            std::int64_t t = 0;
            return WholeMs(wall().as<double>(), t) ? t : 0;
        });
    }
    double wallTime() const { return static_cast<double>(policy_.wallTime()); }

    // A key went down: `key` names the physical key (any number the page
    // likes, the same at its release), `code` the character it types,
    // `autoRepeat` the keyboard's repeat. True when the game took it.
    bool pressKey(int key, int code, bool autoRepeat) {
        if (quit_() || code < 0 || code > 0x7fff) return false;
        const auto c = static_cast<std::int16_t>(code);
        // A walk key held down walks on its own; its repeats are not typed.
        if (!held_.press(key, c, autoRepeat)) return false;
        // Where the key goes is decided now, before the ticks it waited for.
        const forms::KeyRoute route = game_->scene.routeKey(c, autoRepeat);
        if (!route) return false;
        return callGame([&route] { route(); });
    }
    void releaseKey(int key, bool autoRepeat) { held_.release(key, autoRepeat); }
    // Every key counts as let go: the page lost the keyboard.
    void releaseAllKeys() { held_.releaseAll(); }
    void setSmoothWalking(bool on) { held_.setEnabled(on); }
    bool smoothWalking() const { return held_.enabled(); }

    // The mouse pressed on object `i` (-1: on no button) gives a button the
    // focus; let go over the same button, it clicks it.
    bool mouseDown(int i) {
        forms::SceneObject* o = clickable(i);
        pressed_ = o;
        if (!o) return false;
        return callGame([o] { o->SetFocus(); });
    }
    bool mouseUp(int i) {
        forms::SceneObject* o = pressed_;
        pressed_ = nullptr;
        if (!o || clickable(i) != o) return false;
        return callGame([o] { o->onClick(); });
    }
    // A menu item chosen in the page's menu bar.
    bool chooseNow(const std::string& name) {
        forms::MenuItem* m = game_->scene.findMenu(name);
        if (!m || !m->Enabled() || m->separator() || !m->onClick) return false;
        return callGame([m] { m->choose(); });
    }

    // The page's timer went off: the game clock is brought up to wall time.
    // `seen` (a function, optional) repaints and says whether the player can
    // see a change; without it any change of the scene counts. Quiet wakes
    // of a covered scene let the clock sleep (plan). Returns what was seen.
    bool wake(val seen) {
        const std::uint64_t menus = game_->scene.menuVersion();
        bool changed = false;
        if (!enter({}, &changed)) return false;
        if (seen.typeOf().as<std::string>() == "function") changed = seen().as<bool>();
        policy_.woke(changed || menus != game_->scene.menuVersion());
        return changed;
    }
    bool wakeAny() { return wake(val::undefined()); }
    // Milliseconds until the page should wake the game (call wake()), or -1
    // when nothing will change until the player acts. `covered`: something
    // opaque covers the whole drawing area, so the clock may sleep longer.
    double plan(bool covered) {
        if (quit_() || depth_ > 0) return -1;
        const auto w = policy_.plan([covered] { return covered; });
        return w ? static_cast<double>(w->in) : -1;
    }
    // The wall clock drives the game only while running (the page shown) and
    // while no menu of the page is open; after either, wall time goes on
    // from the game clock.
    void setRunning(bool on) {
        if (on == policy_.running()) return;
        // Ticks put off until now happen before the clock stops.
        if (!on && policy_.sleeping()) enter({}, nullptr);
        policy_.setRunning(on);
    }
    void setMenuOpen(bool open) {
        if (open == policy_.menuOpen()) return;
        if (open) {
            held_.releaseAll();
            enter({}, nullptr);
        }
        policy_.setMenuOpen(open);
    }
    bool quit() const { return quit_(); }

    // A level reached in an earlier visit, offered again by Jump to Level as
    // the desktop keeps progress: before any input, only a level the menu
    // has and does not offer yet. True when it is offered now.
    bool offerLevel(int n) {
        if (quit_() || n < game_->mnuLevel.first() || n > game_->mnuLevel.last()) return false;
        forms::MenuItem& item = game_->mnuLevel[n];
        if (item.Enabled()) return false;
        item.setEnabled(true);
        return true;
    }

  private:
    bool quit_() const { return host_.quitAsked(); }
    forms::SceneObject* clickable(int i) const {
        forms::SceneObject* o = object(i);
        return o && o->kind() == forms::Kind::Button && o->Visible && o->onClick ? o : nullptr;
    }
    void typeKey(std::int16_t code) {
        if (const forms::KeyRoute route = game_->scene.routeKey(code)) route();
    }
    // Anything but the timer is the player at work: every tick on time.
    bool callGame(const std::function<void()>& call) {
        policy_.playerActed();
        return enter(call, nullptr);
    }
    bool enter(const std::function<void()>& call, bool* seen) {
        if (quit_() || depth_ > 0) return false;
        const std::uint64_t before = game_->scene.version();
        ++depth_;
        policy_.catchUp();
        if (call && !quit_()) call();
        --depth_;
        if (seen) *seen = game_->scene.version() != before;
        return true;
    }

    template <class T>
    static val Copy(const char* type, const std::vector<T>& v) {
        val out = val::global(type).new_(v.size());
        out.call<void>("set", val(emscripten::typed_memory_view(v.size(), v.data())));
        return out;
    }
    forms::SceneObject* object(int i) const {
        const auto& objects = game_->scene.objects();
        return i >= 0 && i < static_cast<int>(objects.size()) ? objects[static_cast<std::size_t>(i)] : nullptr;
    }

    PageHost host_;
    std::unique_ptr<frmBrisko> game_;
    shell::ClockPolicy policy_;
    shell::HeldKeys held_;
    std::unordered_map<const forms::SceneObject*, int> index_;
    forms::SceneObject* pressed_ = nullptr;
    int depth_ = 0;
    bool started_ = false;
};

// A script's text played on a headless game of its own: whether every line
// held, what it printed, and the final state hash.
val RunScript(const std::string& text) {
    script::HeadlessDriver driver;
    std::ostringstream out;
    script::Runner runner(driver, out, "script");
    runner.runAll(script::ParseScript(text));
    val v = val::object();
    v.set("ok", runner.result().failed == 0);
    v.set("output", out.str());
    v.set("hash", script::HashText(StateHash(driver.game())));
    return v;
}

val Game::runScript(const std::string& text) const { return RunScript(text); }

// The movement tick timed as the native benchmark times it: Brisko at the
// level's start, `ticks` ticks; level 12 with the boss fight under way.
val MovementTickBench(int level, int ticks) {
    val v = val::object();
    if (level < 1 || level > 12 || ticks < 1) return val::undefined();
    bench::Level l(level);
    if (level == 12) {
        for (int i = 0; i < 12; ++i) l.f.tmrbunnys_Timer();
        for (int i = 0; i < 3; ++i) l.f.tmrbunnyz_Timer();
    }
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < ticks; ++i) {
        l.standAtStart();
        l.f.tmrmove_Timer();
    }
    const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    v.set("ticks", ticks);
    v.set("ms", ns / 1e6);
    v.set("nsPerTick", ns / ticks);
    v.set("inPlay", l.f.tmrmove.Enabled());
    return v;
}

}  // namespace
}  // namespace brisko::web

EMSCRIPTEN_BINDINGS(brisko) {
    using brisko::web::Game;
    emscripten::class_<Game>("Game")
        .constructor<emscripten::val>()
        .function("start", &Game::start)
        .function("objectCount", &Game::objectCount)
        .function("look", &Game::look)
        .function("version", &Game::version)
        .function("menuVersion", &Game::menuVersion)
        .function("geometry", &Game::geometry)
        .function("caption", &Game::caption)
        .function("text", &Game::text)
        .function("backToFront", &Game::backToFront)
        .function("focus", &Game::focus)
        .function("menus", &Game::menus)
        .function("chooseMenu", &Game::chooseMenu)
        .function("key", &Game::key)
        .function("click", &Game::click)
        .function("now", &Game::now)
        .function("nextDue", &Game::nextDue)
        .function("advanceTo", &Game::advanceTo)
        .function("catchUpTo", &Game::catchUpTo)
        .function("stateDump", &Game::stateDump)
        .function("stateHash", &Game::stateHash)
        .function("runScript", &Game::runScript)
        .function("setWallClock", &Game::setWallClock)
        .function("wallTime", &Game::wallTime)
        .function("pressKey", &Game::pressKey)
        .function("releaseKey", &Game::releaseKey)
        .function("releaseAllKeys", &Game::releaseAllKeys)
        .function("setSmoothWalking", &Game::setSmoothWalking)
        .function("smoothWalking", &Game::smoothWalking)
        .function("mouseDown", &Game::mouseDown)
        .function("mouseUp", &Game::mouseUp)
        .function("chooseNow", &Game::chooseNow)
        .function("wake", &Game::wakeAny)
        .function("wake", &Game::wake)
        .function("plan", &Game::plan)
        .function("setRunning", &Game::setRunning)
        .function("setMenuOpen", &Game::setMenuOpen)
        .function("quit", &Game::quit)
        .function("offerLevel", &Game::offerLevel);
    emscripten::function("runScript", &brisko::web::RunScript);
    emscripten::function("movementTickBench", &brisko::web::MovementTickBench);
}
