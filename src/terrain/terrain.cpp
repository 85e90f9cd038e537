// Brisko's hit box against the platforms and ladders. Twelve read-only tests;
// each scans its whole family with an index of its own (never `counter`), takes
// every position afresh, ignores visibility and answers 1 or 0. The platform
// tests are the shared contact tests of terrain/contact.h; the ladder tests,
// Brisko's alone, are written out here the same way: each sum or difference
// formed first as a float and then compared.
#include "game/frmBrisko.h"
#include "terrain/contact.h"

namespace brisko {

using contact::StandsOn;

i16 frmBrisko::ground() {
    i16 result = 0;
    for (int i = 0; i <= platmax; ++i)
        if (StandsOn(plat[i], brisko)) result = 1;
    for (int i = 0; i <= ladmax; ++i)
        if (StandsOn(lad[i], brisko)) result = 1;
    return result;
}

i16 frmBrisko::platground() {
    i16 result = 0;
    for (int i = 0; i <= platmax; ++i)
        if (StandsOn(plat[i], brisko)) result = 1;
    return result;
}

i16 frmBrisko::up() {
    i16 result = 0;
    for (int i = 0; i <= platmax; ++i)
        if (contact::HeadAgainst(plat[i], brisko)) result = 1;
    return result;
}

i16 frmBrisko::middle() {
    i16 result = 0;
    for (int i = 0; i <= platmax; ++i)
        if (contact::Overlaps(brisko, plat[i])) result = 1;
    return result;
}

i16 frmBrisko::leftside() {
    i16 result = 0;
    for (int i = 0; i <= platmax; ++i)
        if (contact::WallOnLeftTouching(plat[i], brisko)) result = 1;
    return result;
}

i16 frmBrisko::rightside() {
    i16 result = 0;
    for (int i = 0; i <= platmax; ++i)
        if (contact::WallOnRightTouching(plat[i], brisko)) result = 1;
    return result;
}

i16 frmBrisko::ladcheck() {
    i16 result = 0;
    for (int i = 0; i <= ladmax; ++i) {
        const SceneObject& l = lad[i];
        const float right = l.Left + l.Width;
        const float left = l.Left - brisko.Width;
        const float top = l.Top - brisko.Height;
        const float bottom = l.Top + l.Height;
        if (right > brisko.Left && left < brisko.Left && top <= brisko.Top && bottom > brisko.Top) result = 1;
    }
    return result;
}

i16 frmBrisko::lladcheck() {
    i16 result = 0;
    for (int i = 0; i <= ladmax; ++i) {
        const SceneObject& l = lad[i];
        const float right = l.Left + l.Width;
        const float left = l.Left - brisko.Width;
        const float top = l.Top - brisko.Height;
        const float bottom = l.Top + l.Height - brisko.Height;
        if (right > brisko.Left && left < brisko.Left && top <= brisko.Top && bottom > brisko.Top) result = 1;
    }
    return result;
}

i16 frmBrisko::uladcheck() {
    i16 result = 0;
    for (int i = 0; i <= ladmax; ++i) {
        const SceneObject& l = lad[i];
        const float right = l.Left + l.Width;
        const float left = l.Left - brisko.Width;
        const float top = l.Top;
        const float bottom = l.Top + l.Height - brisko.Height;
        if (right > brisko.Left && left < brisko.Left && brisko.Top > top && bottom > brisko.Top) result = 1;
    }
    return result;
}

i16 frmBrisko::cladcheck() {
    i16 result = 0;
    for (int i = 0; i <= ladmax; ++i) {
        const SceneObject& l = lad[i];
        const float room = l.Left + l.Width - brisko.Width;
        const float top = l.Top - brisko.Height;
        const float bottom = l.Top + l.Height - brisko.Height;
        if (room >= brisko.Left && brisko.Left >= l.Left && top <= brisko.Top && bottom > brisko.Top) result = 1;
    }
    return result;
}

i16 frmBrisko::clladcheck() {
    i16 result = 0;
    for (int i = 0; i <= ladmax; ++i) {
        const SceneObject& l = lad[i];
        const float room = l.Left + l.Width - brisko.Width;
        const float stepped = brisko.Left + 50;
        const float top = l.Top - brisko.Height;
        const float bottom = l.Top + l.Height - brisko.Height;
        if (room >= stepped && brisko.Left >= l.Left && top <= brisko.Top && bottom > brisko.Top) result = 1;
    }
    return result;
}

i16 frmBrisko::crladcheck() {
    i16 result = 0;
    for (int i = 0; i <= ladmax; ++i) {
        const SceneObject& l = lad[i];
        const float room = l.Left + l.Width - brisko.Width;
        const float stepped = brisko.Left - 50;
        const float top = l.Top - brisko.Height;
        const float bottom = l.Top + l.Height - brisko.Height;
        if (room >= brisko.Left && stepped >= l.Left && top <= brisko.Top && bottom > brisko.Top) result = 1;
    }
    return result;
}

}  // namespace brisko
