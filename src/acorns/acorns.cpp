// The seven acorns: flight, spin, readiness and platform hits.
#include "game/costumes.h"
#include "game/frmBrisko.h"
#include "terrain/contact.h"

namespace brisko {

void frmBrisko::moveacorns(i16 num, i16 direction, i16 distance) {
    SceneObject& a = acorn[num];
    if (direction == kUp) {
        a.Top = a.Top - distance;
    } else if (direction == kRight) {
        a.Left = a.Left + distance;
    } else if (direction == kDown) {
        a.Top = a.Top + distance;
    } else if (direction == kLeft) {
        a.Left = a.Left - distance;
    }
    // The other three spin frames are its costumes.
    FollowHitBox(a, {&acorn2[num], &acorn3[num], &acorn4[num]});
}

namespace {

// The flight box: an acorn whose body lies inside it (edges included) is flying.
constexpr float kFlightRight = 8700;
constexpr float kFlightBottom = 9300;
// Where an acorn that hit something goes: below the play area, still flying.
constexpr float kHitLine = 9300;
constexpr i16 kFlight = 200;  // twips an acorn flies each acorn tick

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
        if (contact::TouchesClosed(plat[j], width, height, x, y)) {
            a.Top = kHitLine;
            y = kHitLine;
        }
    }
    if (last) *last = {scene.geometryStamp(), platmax};
}

void frmBrisko::tmracorns_Timer() {
    for (counter = 0; counter <= 6; ++counter) {
        moveacorns(counter, acorndir[Slot(counter)], kFlight);
        if (acornready(counter) == 1) {
            acorndir[Slot(counter)] = kNowhere;
            acorn[counter].Visible = false;
            acorn2[counter].Visible = false;
            acorn3[counter].Visible = false;
            acorn4[counter].Visible = false;
        }
    }
    AcornSpin();
}

}  // namespace brisko
