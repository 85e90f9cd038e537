// The movement tick: every 50 ms of play it runs the death countdown, turns the
// keys' intent into steps of Brisko's hit box, lets him climb, rise or fall,
// dresses him in the costume of his pose and then resolves every contact.
#include "game/frmBrisko.h"

namespace brisko {

namespace {

constexpr i16 kStep = 50;         // sideways
constexpr i16 kClimb = 100;       // up, down, rising and falling
constexpr i16 kJumpStart = 20;    // set by the jump key
constexpr float kDeadDrop = 340;  // the dead costume lies this far below the hit box's top

}  // namespace

void frmBrisko::tmrmove_Timer() {
    // The death countdown; anything that gives him another pose cancels it.
    if (deathcount > 0) {
        deathcount = static_cast<i16>(deathcount - 1);
        if (deathcount == 1) {
            LoseLife();
            deathcount = 0;
        }
    }
    if (pose != kDead) deathcount = 0;

    if (climbing == 1 && pose != kDead) {
        pose = kClimbing;
    } else if (pose == kClimbing) {
        pose = kFacingRight;
    }

    if (pose != kDead) {
        if (jumpcount == kJumpStart) movebrisko(1, kClimb);

        {
            const i16 wall = rightside();
            const i16 inside = middle();
            const i16 room = clladcheck();
            if (movedir == 3 && wall == 0 && (room == 1 || inside == 0)) {
                movebrisko(movedir, kStep);
                const i16 g = ground();
                if (climbing == 0 && g == 1 && pose != kDead) pose = kFacingRight;
            }
        }
        {
            const i16 wall = leftside();
            const i16 inside = middle();
            const i16 room = crladcheck();
            if (movedir == 7 && wall == 0 && (room == 1 || inside == 0)) {
                movebrisko(movedir, kStep);
                const i16 g = ground();
                if (climbing == 0 && g == 1 && pose != kDead) pose = kFacingLeft;
            }
        }
    }

    // Up a ladder: a platform right above his head stops him, unless he is
    // within the ladder's width and the ladder goes on above it.
    {
        const i16 atLadder = ladcheck();
        const i16 head = up();
        const i16 within = cladcheck();
        const i16 above = uladcheck();
        if (movedir == 1 && atLadder == 1 && climbing == 1 && (within == 1 || head == 0) && (head == 0 || above == 1))
            movebrisko(1, kClimb);
    }

    // Down a ladder: free when nothing is under his feet; standing on something
    // only where ladder goes on below, and through a platform only within the
    // ladder's width.
    {
        const i16 below = lladcheck();
        const i16 onPlatform = platground();
        const i16 within = cladcheck();
        const i16 g = ground();
        if (movedir == 5 && climbing == 1 && (((within == 1 || onPlatform == 0) && below == 1) || g == 0))
            movebrisko(5, kClimb);
    }

    // Gravity and the jump rise.
    const i16 g = ground();
    if (climbing == 0 && g == 0) {
        if (jumpcount > 1) {
            movebrisko(1, kClimb);
            jumpcount = static_cast<i16>(jumpcount - 1);
            if (up() == 1) jumpcount = 0;  // head against a ceiling ends the rise
        } else {
            movebrisko(5, kClimb);
        }
        if (pose != kDead && movedir == 7) pose = kAirLeft;
        if (pose != kDead && movedir == 3) pose = kAirRight;
        if (pose != kDead && pose == kFacingRight) pose = kAirRight;
        if (pose != kDead && pose == kFacingLeft) pose = kAirLeft;
    } else {
        movedir = 0;
        jumpcount = 0;
        if (pose == kAirLeft) pose = kFacingLeft;
        if (pose == kAirRight) pose = kFacingRight;
    }

    if (ladcheck() == 0) climbing = 0;

    // The costumes follow the hit box.
    for (SceneObject* c : {&briskoleft, &briskoright, &briskoup, &briskojleft, &briskojright}) {
        c->Top = brisko.Top;
        c->Left = brisko.Left;
    }
    briskodead.Left = brisko.Left;
    briskodead.Top = brisko.Top + kDeadDrop;

    // The costume of the pose; any other pose leaves them as they are.
    if (pose >= kFacingRight && pose <= kDead) {
        briskoright.Visible = pose == kFacingRight;
        briskoleft.Visible = pose == kFacingLeft;
        briskojright.Visible = pose == kAirRight;
        briskojleft.Visible = pose == kAirLeft;
        briskoup.Visible = pose == kClimbing;
        briskodead.Visible = pose == kDead;
    }

    EnemyCheck();
}

}  // namespace brisko
