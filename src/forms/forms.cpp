/*
 * Scene objects, menu items and timers for a form-like scene. A property assignment that changes a
 * SceneObject's value tells the owning Scene, which bumps its version when the object is or was
 * visible and collects the rectangles to repaint until takeDirty hands them out. The Scene also
 * keeps the drawing order, the focus and the routing of keys to the focused object. Timers
 * register with a Clock, which fires the due ones in order of due time when it is advanced or
 * caught up to a target.
 */
#include "forms/forms.h"

#include <algorithm>

namespace forms {

void NoMember(int index) { throw std::out_of_range("no member " + std::to_string(index) + " in this family"); }

template <>
FloatProp& FloatProp::operator=(float v) {
    if (v == v_) {
        v_ = v;  // 0 and -0 compare equal: no change to see, but keep the sign
        return *this;
    }
    // The old rectangle is taken before the change so both the old and the new one are repainted;
    // a position or size change leaves visibility alone, so it is passed as it stands.
    const Rect before = owner_.rect();
    v_ = v;
    ++owner_.scene_.geometryStamp_;
    owner_.scene_.geometryChanged(owner_, before, owner_.Visible);
    return *this;
}

template <>
BoolProp& BoolProp::operator=(bool v) {
    if (v == v_) return *this;
    // The rectangle does not move, and the old value, !v, is passed as whether it was visible, so
    // geometryChanged queues the rectangle once either way.
    const Rect r = owner_.rect();
    v_ = v;
    // A visibility change is seen only where the object stands.
    owner_.scene_.geometryChanged(owner_, r, !v);
    if (!v) owner_.scene_.visibilityLost(owner_);
    return *this;
}

StringProp& StringProp::operator=(std::string v) {
    if (v == v_) return *this;
    v_ = std::move(v);
    owner_.scene_.contentChanged(owner_);
    if (onChange) onChange();
    return *this;
}

// Sets and repaints like the assignment but never calls onChange, so a value can be put back
// without running the handler.
void StringProp::restore(const std::string& v) {
    if (v == v_) return;
    v_ = v;
    owner_.scene_.contentChanged(owner_);
}

SceneObject::SceneObject(Scene& scene, std::string name, Kind kind, float left, float top, float width, float height,
                         bool visible)
    : Left(*this, left),
      Top(*this, top),
      Width(*this, width),
      Height(*this, height),
      Visible(*this, visible),
      Caption(*this),
      Text(*this),
      scene_(scene),
      name_(std::move(name)),
      kind_(kind) {
    scene.add(*this);
}

void SceneObject::SetFocus() {
    if (focusable) scene_.setFocus(this);
}

MenuItem::MenuItem(Scene& scene, std::string name, std::string caption, std::string shortcut, bool enabled,
                   MenuItem* parent)
    : scene_(scene),
      name_(std::move(name)),
      caption_(std::move(caption)),
      shortcut_(std::move(shortcut)),
      enabled_(enabled),
      parent_(parent) {
    scene.addMenu(*this);
}

void MenuItem::setEnabled(bool e) {
    if (e == enabled_) return;
    enabled_ = e;
    ++scene_.menuVersion_;
}

void MenuItem::choose() {
    if (enabled_ && !separator() && onClick) onClick();
}

SceneObject* Scene::find(const std::string& name) const {
    for (auto* o : objects_)
        if (o->name() == name) return o;
    return nullptr;
}

MenuItem* Scene::findMenu(const std::string& name) const {
    for (auto* m : menus_)
        if (m->name() == name) return m;
    return nullptr;
}

// Objects get z 0, 1, 2 in the order named, front first. Naming an unknown object, naming one
// twice, or leaving one out throws logic_error, so after a successful call every object has a
// distinct z.
void Scene::setDrawingOrder(const std::vector<std::string>& frontToBack) {
    for (auto* o : objects_) o->z = -1;
    int z = 0;
    for (const auto& n : frontToBack) {
        SceneObject* o = find(n);
        if (!o) throw std::logic_error("drawing order names an unknown object: " + n);
        if (o->z >= 0) throw std::logic_error("drawing order names an object twice: " + n);
        o->z = z++;
    }
    for (auto* o : objects_)
        if (o->z < 0) throw std::logic_error("object missing from the drawing order: " + o->name());
}

std::vector<SceneObject*> Scene::backToFront() const {
    std::vector<SceneObject*> v = objects_;
    // Highest z first, so the front object, z 0, comes last and is drawn over the rest.
    std::sort(v.begin(), v.end(), [](auto* a, auto* b) { return a->z > b->z; });
    return v;
}

void Scene::setFocus(SceneObject* o) {
    if (o == focus_) return;
    SceneObject* old = focus_;
    focus_ = o;
    if (old) contentChanged(*old);
    if (o) contentChanged(*o);
    // onLostFocus runs after focus_ already points at the new object; restoreFocus below makes the
    // same switch without calling it.
    if (old && old->onLostFocus) old->onLostFocus();
}

void Scene::restoreFocus(SceneObject* o) {
    if (o == focus_) return;
    SceneObject* old = focus_;
    focus_ = o;
    if (old) contentChanged(*old);
    if (o) contentChanged(*o);
}

// A focused object with onKeyPress gets every key; otherwise only a space or enter that is not
// held presses it through onClick. No focus, or neither handler, gives an empty route.
KeyRoute Scene::routeKey(std::int16_t code, bool held) const {
    SceneObject* target = focus_;
    if (!target) return {};
    if (target->onKeyPress) return {KeyRoute::Action::Type, target, code};
    const bool presses = code == kSpaceChar || code == kEnterChar;
    if (presses && !held && target->onClick) return {KeyRoute::Action::Press, target, code};
    return {};
}

void KeyRoute::operator()() const {
    switch (action_) {
        case Action::Type:
            if (target_->onKeyPress) target_->onKeyPress(code_);
            return;
        case Action::Press:
            if (target_->onClick) target_->onClick();
            return;
        case Action::None:
            return;
    }
}

void Scene::visibilityLost(SceneObject& o) {
    if (&o != focus_) return;
    // A hidden button cannot keep the focus: it passes to the next visible
    // button in focus order, or to nothing.
    auto it = std::find(focusOrder.begin(), focusOrder.end(), &o);
    SceneObject* next = nullptr;
    if (it != focusOrder.end()) {
        // Searches forward from the hidden object and wraps round: with order A, B, C and B
        // hidden, C is tried, then A. An object that is not in the order drops the focus.
        for (std::size_t k = 1; k < focusOrder.size() && !next; ++k) {
            auto idx = (static_cast<std::size_t>(it - focusOrder.begin()) + k) % focusOrder.size();
            if (focusOrder[idx]->Visible) next = focusOrder[idx];
        }
    }
    setFocus(next);
}

namespace {

// The drawing area starts at 0, 0: a rectangle that ends at or before either
// edge is off the window whatever its size. Objects parked far up or left
// move every tick without ever being seen.
bool OffWindow(const Rect& r) { return !(r.left + r.width > 0) || !(r.top + r.height > 0); }

// A window system that never paints (a headless run) never takes the list:
// past this many rectangles they become their bounding box.
constexpr std::size_t kMaxDirty = 1024;

}  // namespace

void Scene::addDirty(const SceneObject& o, const Rect& r) {
    // A rectangle that is off the window, or that the caller-set hidden test reports, is never
    // queued.
    if (OffWindow(r) || (hidden && hidden(o, r))) return;
    if (dirty_.size() < kMaxDirty) {
        dirty_.push_back(r);
        return;
    }
    // Past 1024 rectangles, the whole list and the new one collapse into their bounding box,
    // leaving a single entry.
    Rect box = r;
    for (const Rect& d : dirty_) {
        const float right = std::max(box.left + box.width, d.left + d.width);
        const float bottom = std::max(box.top + box.height, d.top + d.height);
        box.left = std::min(box.left, d.left);
        box.top = std::min(box.top, d.top);
        box.width = right - box.left;
        box.height = bottom - box.top;
    }
    dirty_.assign(1, box);
}

void Scene::geometryChanged(SceneObject& o, const Rect& before, bool wasVisible) {
    const bool nowVisible = o.Visible;
    // Nothing is repainted when the object was hidden before and after; otherwise the old
    // rectangle is queued if it was shown and the new one if it is shown.
    if (!wasVisible && !nowVisible) return;
    ++version_;
    if (wasVisible) addDirty(o, before);
    if (nowVisible) addDirty(o, o.rect());
}

void Scene::contentChanged(SceneObject& o) {
    if (!o.Visible) return;
    ++version_;
    addDirty(o, o.rect());
}

std::vector<Rect> Scene::takeDirty() {
    std::vector<Rect> d;
    d.swap(dirty_);
    return d;
}

Timer::Timer(Clock& clock, std::string name, int interval, bool enabled)
    : clock_(clock), name_(std::move(name)), interval_(interval), enabled_(enabled) {
    due_ = clock.now() + interval_;
    clock.add(*this);
}

void Timer::setEnabled(bool e) {
    // Re-enabling restarts a full interval from now; enabling a timer that is already running
    // keeps its due time.
    if (e && !enabled_) due_ = clock_.now() + interval_;
    enabled_ = e;
}

std::int64_t Clock::nextDue() const {
    std::int64_t best = -1;
    for (auto* t : timers_)
        if (t->enabled_ && t->interval_ > 0 && (best < 0 || t->due_ < best)) best = t->due_;
    return best;
}

void Clock::run(std::int64_t target, bool coalesce) {
    for (;;) {
        Timer* next = nullptr;
        for (auto* t : timers_)
            if (t->enabled_ && t->interval_ > 0 && t->due_ <= target && (!next || t->due_ < next->due_)) next = t;
        if (!next) break;
        // Catching up, a late tick happens now, not at the moment it was due.
        now_ = std::max(now_, coalesce ? target : next->due_);
        // With advanceTo, interval 50, due 100 and target 220, the timer fires at 100, 150 and
        // 200, each time with now at its due time; then now ends at 220 and due at 250.
        next->due_ += next->interval_;
        // With catchUpTo, the same timer fires once with now at 220; its new due of 150 is not
        // past the target, so it moves to 270.
        if (coalesce && next->due_ <= target) next->due_ = target + next->interval_;
        if (next->onTimer) next->onTimer();
    }
    now_ = std::max(now_, target);
}

void Clock::advanceTo(std::int64_t t) { run(t, false); }
void Clock::catchUpTo(std::int64_t t) { run(t, true); }

}  // namespace forms
