// The movement tick: every 50 ms of play it runs the death countdown, turns the
// keys' intent into steps of Brisko's hit box, lets him climb, rise or fall,
// dresses him in the costume of his pose and then resolves every contact.
#include "game/costumes.h"
#include "game/cues.h"
#include "game/frmBrisko.h"

namespace brisko {

namespace {

constexpr i16 kStep = 50;         // sideways
constexpr i16 kClimb = 100;       // up, down, rising and falling
constexpr float kDeadDrop = 340;  // the dead costume lies this far below the hit box's top

}  // namespace

void frmBrisko::tmrmove_Timer() {
    CountDownDeath();
    TakeClimbingPose();
    if (pose != kDead) {
        KickOffJump();
        StepSideways();
    }
    ClimbUp();
    ClimbDown();
    RiseOrFall();
    if (ladcheck() == 0) climbing = 0;
    DressBrisko();
    EnemyCheck();
}

// The death countdown; anything that gives him another pose cancels it.
void frmBrisko::CountDownDeath() {
    if (deathcount > 0) {
        deathcount = static_cast<i16>(deathcount - 1);
        if (deathcount == 1) {
            LoseLife();
            deathcount = 0;
        }
    }
    if (pose != kDead) deathcount = 0;
}

// On a ladder he wears the climbing costume; off it he faces right again.
void frmBrisko::TakeClimbingPose() {
    if (climbing == 1 && pose != kDead) {
        pose = kClimbing;
    } else if (pose == kClimbing) {
        pose = kFacingRight;
    }
}

// The jump key's kick: the first 100 twips of the rise.
void frmBrisko::KickOffJump() {
    if (jumpcount == kJumpStart) {
        movebrisko(kUp, kClimb);
        host.Cue(cue::kJump);
    }
}

// The 50-twip step the keys asked for, if no wall is in the way and he is not
// inside a platform, or the ladder he is on leaves room for it. (The terrain
// tests only read, so testing fewer of them changes nothing.)
void frmBrisko::StepSideways() {
    if (movedir == kRight && rightside() == 0 && (clladcheck() == 1 || middle() == 0)) StepAndFace(kFacingRight);
    if (movedir == kLeft && leftside() == 0 && (crladcheck() == 1 || middle() == 0)) StepAndFace(kFacingLeft);
}

// One step the way he wants to go; standing on something, off a ladder and
// alive, he then faces that way.
void frmBrisko::StepAndFace(Pose facing) {
    movebrisko(movedir, kStep);
    const i16 g = ground();
    if (climbing == 0 && g == 1 && pose != kDead) pose = facing;
}

// Up a ladder: a platform right above his head stops him, unless he is
// within the ladder's width and the ladder goes on above it.
void frmBrisko::ClimbUp() {
    const i16 atLadder = ladcheck();
    const i16 head = up();
    const i16 within = cladcheck();
    const i16 above = uladcheck();
    if (movedir == kUp && atLadder == 1 && climbing == 1 && (within == 1 || head == 0) && (head == 0 || above == 1))
        movebrisko(kUp, kClimb);
}

// Down a ladder: free when nothing is under his feet; standing on something
// only where ladder goes on below, and through a platform only within the
// ladder's width.
void frmBrisko::ClimbDown() {
    const i16 below = lladcheck();
    const i16 onPlatform = platground();
    const i16 within = cladcheck();
    const i16 g = ground();
    if (movedir == kDown && climbing == 1 && (((within == 1 || onPlatform == 0) && below == 1) || g == 0))
        movebrisko(kDown, kClimb);
}

// The jump rise, or gravity; landing ends the jump and the airborne pose.
void frmBrisko::RiseOrFall() {
    const i16 g = ground();
    if (climbing == 0 && g == 0) {
        if (jumpcount > 1) {
            movebrisko(kUp, kClimb);
            jumpcount = static_cast<i16>(jumpcount - 1);
            if (up() == 1) jumpcount = 0;  // head against a ceiling ends the rise
        } else {
            movebrisko(kDown, kClimb);
        }
        if (pose != kDead && movedir == kLeft) pose = kAirLeft;
        if (pose != kDead && movedir == kRight) pose = kAirRight;
        if (pose != kDead && pose == kFacingRight) pose = kAirRight;
        if (pose != kDead && pose == kFacingLeft) pose = kAirLeft;
    } else {
        movedir = kNowhere;
        jumpcount = 0;
        if (pose == kAirLeft) pose = kFacingLeft;
        if (pose == kAirRight) pose = kFacingRight;
    }
}

// The costumes follow the hit box, and the pose picks the one that shows;
// any other pose leaves them as they are.
void frmBrisko::DressBrisko() {
    FollowHitBox(brisko, {&briskoleft, &briskoright, &briskoup, &briskojleft, &briskojright});
    briskodead.Left = brisko.Left;
    briskodead.Top = brisko.Top + kDeadDrop;

    if (pose >= kFacingRight && pose <= kDead) {
        briskoright.Visible = pose == kFacingRight;
        briskoleft.Visible = pose == kFacingLeft;
        briskojright.Visible = pose == kAirRight;
        briskojleft.Visible = pose == kAirLeft;
        briskoup.Visible = pose == kClimbing;
        briskodead.Visible = pose == kDead;
    }
}

}  // namespace brisko
