// Brisko's hit box against the platforms and ladders. Twelve read-only tests;
// each scans its whole family with an index of its own (never `counter`), takes
// every position afresh, ignores visibility and answers 1 or 0. The platform
// tests are the shared contact tests of terrain/contact.h; the ladder tests,
// Brisko's alone, are put together here from parts written the same way: each
// sum or difference formed first as a float and then compared.
#include "game/frmBrisko.h"
#include "terrain/contact.h"

namespace brisko {

namespace {

// 1 when `test` holds for any of the members 0..last, every member tested.
template <class Test>
i16 Any(const Family<SceneObject>& family, int last, Test test) {
    i16 result = 0;
    for (int i = 0; i <= last; ++i)
        if (test(family[i])) result = 1;
    return result;
}

// The ladder tests' parts. Sideways: L's span strictly around his Left, or
// his whole width inside L's after a step of `right` or `left` twips.
bool Beside(const SceneObject& l, const SceneObject& b) {
    const float right = l.Left + l.Width;
    const float left = l.Left - b.Width;
    return right > b.Left && left < b.Left;
}
bool WithinWidth(const SceneObject& l, const SceneObject& b, float right, float left) {
    const float room = l.Left + l.Width - b.Width;
    const float stepped = b.Left + right;
    const float back = b.Left - left;
    return room >= stepped && back >= l.Left;
}
// Up and down: from standing on L's top down to his head at L's bottom...
bool AlongBody(const SceneObject& l, const SceneObject& b) {
    const float top = l.Top - b.Height;
    const float bottom = l.Top + l.Height;
    return top <= b.Top && bottom > b.Top;
}
// ...L going on below his feet...
bool BelowFeet(const SceneObject& l, const SceneObject& b) {
    const float top = l.Top - b.Height;
    const float bottom = l.Top + l.Height - b.Height;
    return top <= b.Top && bottom > b.Top;
}
// ...and L going on above his head.
bool AboveHead(const SceneObject& l, const SceneObject& b) {
    const float top = l.Top;
    const float bottom = l.Top + l.Height - b.Height;
    return b.Top > top && bottom > b.Top;
}

}  // namespace

i16 frmBrisko::ground() {
    const i16 onPlatform = platground();
    const i16 onLadder = Any(lad, ladmax, [this](const SceneObject& l) { return contact::StandsOn(l, brisko); });
    return onPlatform == 1 || onLadder == 1 ? 1 : 0;
}

i16 frmBrisko::platground() { return StandsOnPlatform(brisko) ? 1 : 0; }

i16 frmBrisko::up() {
    return Any(plat, platmax, [this](const SceneObject& p) { return contact::HeadAgainst(p, brisko); });
}

i16 frmBrisko::middle() {
    return Any(plat, platmax, [this](const SceneObject& p) { return contact::Overlaps(brisko, p); });
}

i16 frmBrisko::leftside() {
    return Any(plat, platmax, [this](const SceneObject& p) { return contact::WallOnLeftTouching(p, brisko); });
}

i16 frmBrisko::rightside() {
    return Any(plat, platmax, [this](const SceneObject& p) { return contact::WallOnRightTouching(p, brisko); });
}

i16 frmBrisko::ladcheck() {
    return Any(lad, ladmax, [this](const SceneObject& l) { return Beside(l, brisko) && AlongBody(l, brisko); });
}

i16 frmBrisko::lladcheck() {
    return Any(lad, ladmax, [this](const SceneObject& l) { return Beside(l, brisko) && BelowFeet(l, brisko); });
}

i16 frmBrisko::uladcheck() {
    return Any(lad, ladmax, [this](const SceneObject& l) { return Beside(l, brisko) && AboveHead(l, brisko); });
}

i16 frmBrisko::cladcheck() {
    return Any(lad, ladmax,
               [this](const SceneObject& l) { return WithinWidth(l, brisko, 0, 0) && BelowFeet(l, brisko); });
}

i16 frmBrisko::clladcheck() {
    return Any(lad, ladmax,
               [this](const SceneObject& l) { return WithinWidth(l, brisko, 50, 0) && BelowFeet(l, brisko); });
}

i16 frmBrisko::crladcheck() {
    return Any(lad, ladmax,
               [this](const SceneObject& l) { return WithinWidth(l, brisko, 0, 50) && BelowFeet(l, brisko); });
}

// Held up by a platform: feet exactly on its top, and over it sideways.
bool frmBrisko::StandsOnPlatform(const SceneObject& x) {
    bool supported = false;
    for (int j = 0; j <= platmax; ++j)
        if (contact::StandsOn(plat[j], x)) supported = true;
    return supported;
}

}  // namespace brisko
