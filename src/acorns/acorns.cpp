// The seven acorns: flight, spin, readiness and platform hits.
#include "game/frmBrisko.h"

namespace brisko {

void frmBrisko::moveacorns(i16 num, i16 direction, i16 distance) {
    SceneObject& a = acorn[num];
    if (direction == 1) {
        a.Top = a.Top - distance;
    } else if (direction == 3) {
        a.Left = a.Left + distance;
    } else if (direction == 5) {
        a.Top = a.Top + distance;
    } else if (direction == 7) {
        a.Left = a.Left - distance;
    }
    acorn2[num].Top = a.Top;
    acorn3[num].Top = a.Top;
    acorn4[num].Top = a.Top;
    acorn2[num].Left = a.Left;
    acorn3[num].Left = a.Left;
    acorn4[num].Left = a.Left;
}

namespace {

// The flight box: an acorn whose body lies inside it (edges included) is flying.
constexpr float kFlightRight = 8700;
constexpr float kFlightBottom = 9300;
// Where an acorn that hit something goes: below the play area, still flying.
constexpr float kHitLine = 9300;

std::size_t Slot(int i) { return static_cast<std::size_t>(i); }

}  // namespace

i16 frmBrisko::acornready(i16 num) {
    const SceneObject& a = acorn[num];
    i16 result = 0;
    if (a.Top < 0) result = 1;
    if (a.Top > kFlightBottom) result = 1;
    if (a.Left < 0) result = 1;
    if (a.Left > kFlightRight) result = 1;
    return result;
}

void frmBrisko::AcornSpin() {
    for (int i = 0; i <= 6; ++i) {
        if (acornready(static_cast<i16>(i)) == 1) continue;
        i16& frame = acornframe[Slot(i)];
        frame = static_cast<i16>(frame + 1);
        if (frame == 5) frame = 1;
        acorn[i].Visible = false;
        acorn2[i].Visible = false;
        acorn3[i].Visible = false;
        acorn4[i].Visible = false;
        if (frame == 1) acorn[i].Visible = true;
        if (frame == 2) acorn2[i].Visible = true;
        if (frame == 3) acorn3[i].Visible = true;
        if (frame == 4) acorn4[i].Visible = true;
    }
}

void frmBrisko::AcornWallCheck(i16 num2) {
    SceneObject& a = acorn[num2];
    WallScan* last = Slot(num2) < wallScans_.size() ? &wallScans_[Slot(num2)] : nullptr;
    if (last && last->stamp == scene.geometryStamp() && last->platmax == platmax) return;
    // Only a hit changes the acorn, and only its Top.
    const float width = a.Width, height = a.Height, x = a.Left;
    float y = a.Top;
    for (int j = 0; j <= platmax; ++j) {
        const SceneObject& p = plat[j];
        const float left = p.Left - width;
        const float right = p.Left + p.Width;
        const float top = p.Top - height;
        const float bottom = p.Top + p.Height;
        // Closed on every side: merely touching a platform stops the acorn.
        if (left <= x && right >= x && top <= y && bottom >= y) {
            a.Top = kHitLine;
            y = kHitLine;
        }
    }
    if (last) *last = {scene.geometryStamp(), platmax};
}

void frmBrisko::tmracorns_Timer() {
    for (counter = 0; counter <= 6; ++counter) {
        moveacorns(counter, acorndir[Slot(counter)], 200);
        if (acornready(counter) == 1) {
            acorndir[Slot(counter)] = 0;
            acorn[counter].Visible = false;
            acorn2[counter].Visible = false;
            acorn3[counter].Visible = false;
            acorn4[counter].Visible = false;
        }
    }
    AcornSpin();
}

}  // namespace brisko
