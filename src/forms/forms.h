// The headless windowing layer the game is written against: scene objects with
// exact single-precision geometry, a fixed drawing order, text boxes whose change
// event runs inside the write, push buttons with keyboard focus, menu items,
// timers on a deterministic millisecond clock and a small Host interface.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace forms {

class Scene;
class SceneObject;

struct Rect {
    float left = 0, top = 0, width = 0, height = 0;
    bool operator==(const Rect&) const = default;
};

enum class Kind { Sprite, Shape, Label, TextBox, Button, PicturePanel };

enum class Align { Left, Center };

struct Font {
    std::string name;
    float points = 0;
    bool bold = false;
    bool italic = false;
};

using Rgb = std::uint32_t;  // 0xRRGGBB

// A geometry property (float) or the visibility (bool) of an object, held
// exactly as assigned. Writing a new value reports the change to the scene
// so the front end can repaint what moved, appeared or vanished.
template <class T>
class Prop {
  public:
    Prop(SceneObject& owner, T v) : owner_(owner), v_(v) {}
    Prop(const Prop&) = delete;
    operator T() const { return v_; }
    T value() const { return v_; }
    Prop& operator=(T v);
    Prop& operator=(const Prop& o) { return *this = o.v_; }

  private:
    SceneObject& owner_;
    T v_;
};
using FloatProp = Prop<float>;
using BoolProp = Prop<bool>;
template <>
FloatProp& FloatProp::operator=(float v);
template <>
BoolProp& BoolProp::operator=(bool v);

// Caption of a label or button, or the text of a text box. For a text box the
// change handler runs synchronously inside the write, and only when the text
// actually changes.
class StringProp {
  public:
    explicit StringProp(SceneObject& owner, std::string v = {}) : owner_(owner), v_(std::move(v)) {}
    StringProp(const StringProp&) = delete;
    operator const std::string&() const { return v_; }
    operator std::string_view() const { return v_; }
    const std::string& str() const { return v_; }
    StringProp& operator=(std::string v);
    StringProp& operator=(const char* v) { return *this = std::string(v); }
    StringProp& operator=(const StringProp& o) { return *this = o.v_; }
    // Puts back a text the object held before (a moment of the game brought
    // back): the change is reported for drawing, the change handler does not
    // run.
    void restore(const std::string& v);
    bool operator==(const std::string& s) const { return v_ == s; }
    bool operator==(const char* s) const { return v_ == s; }
    std::function<void()> onChange;

  private:
    SceneObject& owner_;
    std::string v_;
};

// One named rectangle of the window. Every kind shares this shape; the kind
// decides how the front end draws it.
class SceneObject {
  public:
    SceneObject(Scene& scene, std::string name, Kind kind, float left, float top, float width, float height,
                bool visible);
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    const std::string& name() const { return name_; }
    Kind kind() const { return kind_; }
    Scene& scene() const { return scene_; }
    Rect rect() const { return {Left, Top, Width, Height}; }

    FloatProp Left, Top, Width, Height;
    BoolProp Visible;
    StringProp Caption;  // labels and buttons
    StringProp Text;     // text boxes

    // Look, fixed at creation.
    std::string picture;           // asset file of a sprite or picture panel
    Rgb foreColor = 0x000000;      // text colour; fill colour of a shape
    Rgb backColor = 0xFFFFFF;      // label, text box and button background
    bool transparentBack = false;  // label drawn without its background
    Align align = Align::Left;
    Font font;
    int z = -1;  // drawing order: 0 is the front-most object

    // Buttons only.
    bool focusable = false;
    std::function<void()> onClick;
    std::function<void(std::int16_t)> onKeyPress;
    std::function<void()> onLostFocus;

    void SetFocus();

  private:
    template <class>
    friend class Prop;
    friend class StringProp;
    Scene& scene_;
    std::string name_;
    Kind kind_;
};

// A fixed-size family of objects addressed by index, from 0 unless the family
// says otherwise (the level menu counts from 1).
// Throws std::out_of_range for an index a family does not have.
[[noreturn]] void NoMember(int index);

template <class T>
class Family {
  public:
    explicit Family(int base = 0) : base_(base) {}
    // Every index is checked; the check is small enough to inline into the
    // game's loops, which index families hundreds of times per tick.
    T& operator[](int i) {
        if (i < base_ || i - base_ >= static_cast<int>(items_.size())) [[unlikely]]
            NoMember(i);
        return *items_[static_cast<std::size_t>(i - base_)];
    }
    const T& operator[](int i) const { return const_cast<Family&>(*this)[i]; }
    int size() const { return static_cast<int>(items_.size()); }
    int first() const { return base_; }
    int last() const { return base_ + size() - 1; }
    void add(std::unique_ptr<T> p) { items_.push_back(std::move(p)); }

  private:
    int base_;
    std::vector<std::unique_ptr<T>> items_;
};

class MenuItem {
  public:
    MenuItem(Scene& scene, std::string name, std::string caption, std::string shortcut, bool enabled, MenuItem* parent);
    const std::string& name() const { return name_; }
    const std::string& caption() const { return caption_; }
    const std::string& shortcut() const { return shortcut_; }  // "Ctrl+N" or empty
    bool separator() const { return caption_ == "-"; }
    MenuItem* parent() const { return parent_; }
    bool Enabled() const { return enabled_; }
    void setEnabled(bool e);
    std::function<void()> onClick;
    // Choosing the item: runs its handler if it is enabled and has one.
    void choose();

  private:
    Scene& scene_;
    std::string name_, caption_, shortcut_;
    bool enabled_;
    MenuItem* parent_;
};

// The characters that press a focused button that takes no characters itself.
inline constexpr std::int16_t kSpaceChar = ' ';
inline constexpr std::int16_t kEnterChar = 13;

// Where one typed character goes, decided by what holds the focus when it is
// typed. The keyboard of every front end, real or scripted, goes through
// Scene::routeKey, so a key does the same everywhere.
class KeyRoute {
  public:
    enum class Action {
        None,   // nothing takes the character
        Type,   // the focused object's key handler receives it
        Press,  // the focused button is pressed, as a click does
    };
    KeyRoute() = default;
    KeyRoute(Action action, SceneObject* target, std::int16_t code) : action_(action), target_(target), code_(code) {}

    Action action() const { return action_; }
    SceneObject* target() const { return target_; }
    explicit operator bool() const { return action_ != Action::None; }
    // Delivers the character where the route says.
    void operator()() const;

  private:
    Action action_ = Action::None;
    SceneObject* target_ = nullptr;
    std::int16_t code_ = 0;
};

// What the game asks of the window system.
class Host {
  public:
    virtual ~Host() = default;
    virtual void MsgBox(const std::string& caption, const std::string& text) = 0;
    virtual void Quit() = 0;
    virtual void SetWindowSize(float widthTwips, float heightTwips) = 0;
    // Something happened that a front end may want to sound or record. A cue
    // changes nothing in the game; a host that has no use for it ignores it.
    virtual void Cue(std::string_view name) { static_cast<void>(name); }
};

// The owner of every object: lookup by name, drawing order, focus and the
// record of what changed since the front end last painted.
class Scene {
  public:
    void add(SceneObject& o) { objects_.push_back(&o); }
    void addMenu(MenuItem& m) { menus_.push_back(&m); }
    const std::vector<SceneObject*>& objects() const { return objects_; }
    const std::vector<MenuItem*>& menus() const { return menus_; }
    SceneObject* find(const std::string& name) const;
    MenuItem* findMenu(const std::string& name) const;

    // Front-to-back names; every object must appear exactly once.
    void setDrawingOrder(const std::vector<std::string>& frontToBack);
    // Objects sorted back to front, the order in which they are painted.
    std::vector<SceneObject*> backToFront() const;

    SceneObject* focus() const { return focus_; }
    void setFocus(SceneObject* o);
    // Puts back the focus an earlier moment had: reported for drawing like
    // setFocus, without the lost-focus handler.
    void restoreFocus(SceneObject* o);
    // Where a typed character goes: an object with a key handler that holds
    // the focus takes every character; a focused button without one is
    // pressed by Space and Enter and ignores every other key, and a key held
    // down (`held`, the keyboard's repeat) does not press it again; with
    // nothing focused the character goes nowhere.
    KeyRoute routeKey(std::int16_t code, bool held = false) const;
    // Focus order of the buttons, first to last.
    std::vector<SceneObject*> focusOrder;

    // Change tracking for drawing: the version grows with every change that
    // can be seen; dirty rectangles are the old and new places of visible
    // objects that changed, in twips, leaving out places wholly above or left
    // of the window. A list nobody takes stays bounded: past a limit it is
    // merged into one rectangle that covers it all.
    std::uint64_t version() const { return version_; }
    std::uint64_t menuVersion() const { return menuVersion_; }
    // Grows with every change of any object's Left, Top, Width or Height,
    // seen or not: equal stamps mean no object has moved or changed size.
    std::uint64_t geometryStamp() const { return geometryStamp_; }
    std::vector<Rect> takeDirty();
    // Set by a front end that knows what covers what: true when a change of
    // `changed` at `place` cannot be seen, because something opaque in front
    // of it covers the whole place. Such places are not recorded.
    std::function<bool(const SceneObject& changed, const Rect& place)> hidden;

  private:
    template <class>
    friend class Prop;
    friend class StringProp;
    friend class MenuItem;
    void geometryChanged(SceneObject& o, const Rect& before, bool wasVisible);
    void contentChanged(SceneObject& o);
    void visibilityLost(SceneObject& o);
    void addDirty(const SceneObject& o, const Rect& r);

    std::vector<SceneObject*> objects_;
    std::vector<MenuItem*> menus_;
    SceneObject* focus_ = nullptr;
    std::uint64_t version_ = 0, menuVersion_ = 0, geometryStamp_ = 0;
    std::vector<Rect> dirty_;
};

class Clock;

class Timer {
  public:
    Timer(Clock& clock, std::string name, int interval, bool enabled);
    Timer(const Timer&) = delete;
    const std::string& name() const { return name_; }
    int Interval() const { return interval_; }
    bool Enabled() const { return enabled_; }
    // Enabling a stopped timer starts its interval afresh; enabling a running
    // one changes nothing. Disabling stops its further ticks.
    void setEnabled(bool e);
    std::int64_t due() const { return due_; }
    // Puts back the switch and the due time an earlier moment had.
    void restore(bool enabled, std::int64_t due) {
        enabled_ = enabled;
        due_ = due;
    }
    std::function<void()> onTimer;

  private:
    friend class Clock;
    Clock& clock_;
    std::string name_;
    int interval_;
    bool enabled_;
    std::int64_t due_ = 0;
};

// A virtual millisecond clock. Timers due at the same millisecond fire in the
// order they were added.
class Clock {
  public:
    std::int64_t now() const { return now_; }
    // Puts the clock back at a time an earlier moment had; no timer fires.
    // The timers' due times are put back with it (Timer::restore).
    void restore(std::int64_t now) { now_ = now; }
    void add(Timer& t) { timers_.push_back(&t); }
    const std::vector<Timer*>& timers() const { return timers_; }
    // Fires every tick that falls due up to and including `t`, earliest first.
    void advanceTo(std::int64_t t);
    void advanceBy(std::int64_t ms) { advanceTo(now_ + ms); }
    // As advanceTo, but a timer that has fallen more than one interval behind
    // fires once and is rescheduled from `t`, never in a burst.
    void catchUpTo(std::int64_t t);
    // The earliest due time of an enabled timer, or -1 when none runs.
    std::int64_t nextDue() const;

  private:
    void run(std::int64_t t, bool coalesce);
    std::vector<Timer*> timers_;
    std::int64_t now_ = 0;
};

}  // namespace forms
