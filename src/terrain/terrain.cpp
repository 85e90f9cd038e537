// Brisko's hit box against the platforms and ladders. Twelve read-only tests;
// each scans its whole family with an index of its own (never `counter`), takes
// every position afresh, ignores visibility and answers 1 or 0. Each sum or
// difference is formed first as a float and then compared, so the exact
// contacts on the 100-twip lattice come out exactly.
#include "game/frmBrisko.h"

namespace brisko {

namespace {

// Feet exactly on P's top, with P under him horizontally (strict on both sides).
bool StandsOn(const SceneObject& p, const SceneObject& b) {
    const float top = p.Top - b.Height;
    const float left = p.Left - b.Width;
    const float right = p.Left + p.Width;
    return top == b.Top && left < b.Left && right > b.Left;
}

}  // namespace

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
    for (int i = 0; i <= platmax; ++i) {
        const SceneObject& p = plat[i];
        const float bottom = p.Top + p.Height;
        const float left = p.Left - brisko.Width;
        const float right = p.Left + p.Width;
        if (bottom == brisko.Top && left < brisko.Left && right > brisko.Left) result = 1;
    }
    return result;
}

i16 frmBrisko::middle() {
    i16 result = 0;
    for (int i = 0; i <= platmax; ++i) {
        const SceneObject& p = plat[i];
        const float bottom = p.Top + p.Height;
        const float top = p.Top - brisko.Height;
        const float left = p.Left - brisko.Width;
        const float right = p.Left + p.Width;
        if (bottom > brisko.Top && top < brisko.Top && left < brisko.Left && right > brisko.Left) result = 1;
    }
    return result;
}

i16 frmBrisko::leftside() {
    i16 result = 0;
    for (int i = 0; i <= platmax; ++i) {
        const SceneObject& p = plat[i];
        const float right = p.Left + p.Width;
        const float bottom = p.Top + p.Height;
        const float top = p.Top - brisko.Height;
        if (right == brisko.Left && bottom >= brisko.Top && top <= brisko.Top) result = 1;
    }
    return result;
}

i16 frmBrisko::rightside() {
    i16 result = 0;
    for (int i = 0; i <= platmax; ++i) {
        const SceneObject& p = plat[i];
        const float left = p.Left - brisko.Width;
        const float bottom = p.Top + p.Height;
        const float top = p.Top - brisko.Height;
        if (left == brisko.Left && bottom >= brisko.Top && top <= brisko.Top) result = 1;
    }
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
