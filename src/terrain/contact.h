// The contact tests between two rectangles, shared by Brisko, the bunnies and
// the acorns. Each sum or difference is formed first as a float and then
// compared, so exact contacts on the 100-twip lattice come out exactly.
// Visibility never matters: hidden objects count wherever they stand.
#pragma once

#include "forms/forms.h"

namespace brisko::contact {

using forms::SceneObject;

// X's feet exactly on P's top, with P under X horizontally (strict on both sides).
inline bool StandsOn(const SceneObject& p, const SceneObject& x) {
    const float top = p.Top - x.Height;
    const float left = p.Left - x.Width;
    const float right = p.Left + p.Width;
    return top == x.Top && left < x.Left && right > x.Left;
}

// X's head exactly against P's underside, with P over X horizontally.
inline bool HeadAgainst(const SceneObject& p, const SceneObject& x) {
    const float bottom = p.Top + p.Height;
    const float left = p.Left - x.Width;
    const float right = p.Left + p.Width;
    return bottom == x.Top && left < x.Left && right > x.Left;
}

// X overlaps Y: strict on all four sides, touching is not overlapping.
inline bool Overlaps(const SceneObject& x, const SceneObject& y) {
    const float bottom = y.Top + y.Height;
    const float above = y.Top - x.Height;
    const float right = y.Left + y.Width;
    const float before = y.Left - x.Width;
    return bottom > x.Top && above < x.Top && right > x.Left && before < x.Left;
}

// Brisko's walls: P's right (left) side exactly at X's left (right) side,
// P reaching over X's height; touching at a corner counts.
inline bool WallOnLeftTouching(const SceneObject& p, const SceneObject& x) {
    const float right = p.Left + p.Width;
    const float bottom = p.Top + p.Height;
    const float top = p.Top - x.Height;
    return right == x.Left && bottom >= x.Top && top <= x.Top;
}
inline bool WallOnRightTouching(const SceneObject& p, const SceneObject& x) {
    const float left = p.Left - x.Width;
    const float bottom = p.Top + p.Height;
    const float top = p.Top - x.Height;
    return left == x.Left && bottom >= x.Top && top <= x.Top;
}

// The bunnies' walls: as above, but a corner does not count.
inline bool WallOnLeft(const SceneObject& p, const SceneObject& x) {
    const float right = p.Left + p.Width;
    const float bottom = p.Top + p.Height;
    const float top = p.Top - x.Height;
    return right == x.Left && bottom > x.Top && top < x.Top;
}
inline bool WallOnRight(const SceneObject& p, const SceneObject& x) {
    const float bottom = p.Top + p.Height;
    const float top = p.Top - x.Height;
    const float left = p.Left - x.Width;
    return left == x.Left && bottom > x.Top && top < x.Top;
}

// Standing on P at its very left (right) end.
inline bool AtLeftEnd(const SceneObject& p, const SceneObject& x) {
    const float top = p.Top - x.Height;
    return top == x.Top && x.Left == p.Left;
}
inline bool AtRightEnd(const SceneObject& p, const SceneObject& x) {
    const float right = p.Left + p.Width;
    const float top = p.Top - x.Height;
    const float end = right - x.Width;
    return top == x.Top && end == x.Left;
}

// An acorn strikes a bunny when its Left lies within one acorn width of the
// bunny's Left and the two overlap vertically.
inline bool AcornStrikes(const SceneObject& bunny, const SceneObject& a) {
    const float before = bunny.Left - a.Width;
    const float after = a.Width + bunny.Left;
    const float above = bunny.Top - a.Height;
    const float bottom = bunny.Height + bunny.Top;
    return before < a.Left && after > a.Left && above < a.Top && bottom > a.Top;
}

// X's Left within one X width of Y's Left: side by side, whatever the heights.
inline bool Alongside(const SceneObject& y, const SceneObject& x) {
    const float before = y.Left - x.Width;
    const float after = x.Width + y.Left;
    return before < x.Left && after > x.Left;
}

// A body of the given size at (x, y) touches P, edges included: an acorn is
// stopped by merely touching a platform.
inline bool TouchesClosed(const SceneObject& p, float width, float height, float x, float y) {
    const float left = p.Left - width;
    const float right = p.Left + p.Width;
    const float top = p.Top - height;
    const float bottom = p.Top + p.Height;
    return left <= x && right >= x && top <= y && bottom >= y;
}

}  // namespace brisko::contact
