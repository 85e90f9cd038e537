// The game window `frmBrisko`: every scene object, every game-state field and
// every procedure of the game. The procedures are defined in the folder of
// their subsystem (player/, terrain/, acorns/, enemies/, levels/, game/).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "forms/forms.h"
#include "game/codes.h"

namespace brisko {

using forms::Family;
using forms::MenuItem;
using forms::SceneObject;
using forms::Timer;

// The name the window system gives boxes that bring no caption of their own.
inline constexpr const char* kAppName = "Brisko";
inline constexpr const char* kWindowCaption = " The Adventures of Brisko the Squirrel...";

class frmBrisko {
  public:
    explicit frmBrisko(forms::Host& host);
    frmBrisko(const frmBrisko&) = delete;
    frmBrisko& operator=(const frmBrisko&) = delete;

    // ---- The window system -------------------------------------------------
    forms::Scene scene;
    forms::Clock clock;
    forms::Host& host;
    float Width = 0, Height = 0;  // outer window size in twips

    // ---- Scene objects (see catalogue.cpp for their design values) ---------
    // Status area, buttons and labels.
    SceneObject lblnuts, txtnuts, lbllives, txtlives, lblScore, txtScore, lblLevel, txtLevel;
    SceneObject cmdgo, clicker, lblPause, lblbiglevel;
    // Pictures and effects.
    SceneObject pictitle, gameover, picempty, intro, end1, end2, end3, sixpack, blood, picblue;
    // Level objects.
    Family<SceneObject> plat, lad, mad;  // platforms, ladders and lava ("mad")
    // Brisko: the hit box and his costumes.
    SceneObject brisko, briskoright, briskoleft, briskojright, briskojleft, briskoup, briskodead;  // j: jumping
    // Spiked bunnies (bunnys(0) is the boss on the last level) and flying bunnies.
    Family<SceneObject> bunnys, bunnysleft, bunnysright, bunnysdead;
    Family<SceneObject> bunnyz, bunnyzleft, bunnyzright, bunnyzfleft, bunnyzfright, bunnyzdead;
    // Acorns: four spin frames of each of the seven.
    Family<SceneObject> acorn, acorn2, acorn3, acorn4;
    // switch(0) is the golden-acorn NEXT sign, 1..3 the green N switches.
    Family<SceneObject> switch_;

    // ---- Timers ------------------------------------------------------------
    Timer tmrmove, tmracorns, tmrbunnyz, tmrbunnys, tmrdelay;

    // ---- Menus -------------------------------------------------------------
    MenuItem mnuFile, mnunew, mnuBreak1, mnuExit;
    MenuItem mnuOptions, mnuDie, mnuJump;
    Family<MenuItem> mnuLevel{1};  // mnuLevel[1..11]
    MenuItem mnuInfo, mnuIntro, mnuKeys, mnuEnemies, mnuPuzzles, mnuCredits;

    // ---- Game-state fields -------------------------------------------------
    i16 movedir = 0;    // the Direction the keys asked for; the movement tick carries it out
    i16 jumpcount = 0;  // movement ticks of rise left in a jump (kJumpStart when it begins)
    static constexpr i16 kJumpStart = 20;
    i16 platmax = 0;                  // last index of plat(), fixed at start-up
    i16 ladmax = 0;                   // last index of lad()
    i16 madmax = 0;                   // last index of mad(), the lava
    i16 climbing = 0;                 // 1 while Brisko holds on to a ladder
    i16 roundtemp = 0;                // the loop index of Roundoff
    std::array<i16, 7> acorndir{};    // each acorn's flight Direction, kNowhere when ready
    std::array<i16, 7> acornframe{};  // each acorn's spin frame, 1 to 4
    // The loop index shared by several procedures: start-up and a new game
    // (ResetToTitleCard), the acorn throw (ThrowAcorn), the acorn tick
    // (tmracorns_Timer) and every pass of EnemyCheck that loops over a
    // family. A loop over it never calls a procedure that loops over it too.
    i16 counter = 0;
    i16 pose = 0;        // the Pose Brisko is in
    i16 bunnyzmax = 0;   // last index of bunnyz(), the flying bunnies
    i16 bunnysmax = 0;   // last index of bunnys(), the spiked bunnies (0 is the boss)
    i16 deathcount = 0;  // movement ticks until a dead Brisko loses his life
    i16 switchmax = 0;   // last index of switch()

    // ---- Game shell: start-up, timers, level reset (game/startup.cpp) --------
    void Form_Load();
    void TimeOn();   // play on: the four game timers together
    void TimeOff();  // play stops
    void hideall();  // parks every movable object before a level is laid out
    void tmrdelay_Timer() {}

    // ---- Level flow and menus (game/flow.cpp, game/menus.cpp) ---------------
    void delay();  // the interlude between screens: play stops, NEXT shows
    void cmdgo_Click();
    void mnunew_Click();
    void mnuExit_Click();
    void mnuDie_Click();
    void mnuLevel_Click(i16 index);
    void mnuIntro_Click();
    void mnuKeys_Click();
    void mnuEnemies_Click();
    void mnuPuzzles_Click();
    void mnuCredits_Click();

    // ---- Player (player/) ---------------------------------------------------
    void clicker_KeyPress(i16 keychar);
    void clicker_LostFocus();
    void tmrmove_Timer();
    void movebrisko(i16 direction, i16 distance);
    void Roundoff();
    void Death();
    void LoseLife();  // the end of the death countdown, run by the movement tick

    // ---- Terrain tests (terrain/): Brisko's hit box, 1 or 0 ------------------
    i16 ground();                                 // standing on a platform or a ladder's top
    i16 platground();                             // standing on a platform
    i16 up();                                     // head right under a platform
    i16 middle();                                 // inside a platform
    i16 leftside();                               // a platform's side against his left
    i16 rightside();                              // a platform's side against his right
    i16 ladcheck();                               // at a ladder: beside it, from its top to its bottom
    i16 lladcheck();                              // the ladder goes on below his feet
    i16 uladcheck();                              // the ladder goes on above his head
    i16 cladcheck();                              // wholly within a ladder's width
    i16 clladcheck();                             // still within the ladder's width after a step right
    i16 crladcheck();                             // still within the ladder's width after a step left
    bool StandsOnPlatform(const SceneObject& x);  // Brisko or a bunny held up by a platform

    // ---- Acorns (acorns/) ------------------------------------------------------
    i16 acornready(i16 num);  // 1 when the acorn is out of the flight box, free to throw
    void moveacorns(i16 num, i16 direction, i16 distance);
    void AcornSpin();
    void AcornWallCheck(i16 num2);  // a platform touched sends the acorn to the hit line
    void tmracorns_Timer();

    // ---- Enemies and interactions (enemies/) ------------------------------------
    void tmrbunnys_Timer();
    void Movebunnys(i16 num, i16 direction, i16 distance);
    void bunnysTurn(i16 num, i16 direction);
    void tmrbunnyz_Timer();
    void MoveBunnyz(i16 num, i16 direction, i16 distance);
    void bunnyzTurn(i16 num, i16 direction);
    void EnemyCheck();

    // ---- Levels and puzzles (levels/) -------------------------------------------
    void txtLevel_Change();
    // A switch touched: 0 is the NEXT sign, 1 to 3 the level's green switches.
    void Switches(const i16& nswitch, std::string level);

  private:
    void ResetToTitleCard();
    void wireEvents();
    void LayOutLevelAfresh(const std::string& through, const std::string& level);

    // The keys' immediate actions.
    void TogglePause();
    void ThrowAcorn();

    // The steps of the movement tick, in order.
    void CountDownDeath();
    void TakeClimbingPose();
    void KickOffJump();
    void StepSideways();
    void StepAndFace(Pose facing);
    void ClimbUp();
    void ClimbDown();
    void RiseOrFall();
    void DressBrisko();

    // The passes of EnemyCheck, in order, and what they share.
    void TouchSwitches();
    void ShootSwitches();
    void MeetFlyingBunnies();
    void MeetSpikedBunnies();
    void TouchLava();
    void StuckInPlatform();
    void CrushBunnies();
    void TouchSixpack();
    void HitBossWeakSpot(int acornIndex);
    void KillSpikedBunny(int k);
    void KillFlyingBunny(int k);
    void SpendAcorn(int j);

    // The boss's own step, taken in every pass of tmrbunnys_Timer, and the
    // sideways step of every bunny.
    void StepBoss();
    void StepBunny(SceneObject& b, i16 direction, i16 distance);

    // The movement tick checks each acorn against the platforms once for
    // every bunny. A check can only send the acorn to the hit line, so
    // repeating it while nothing in the scene has moved changes nothing:
    // each acorn remembers the geometry stamp of its last check.
    struct WallScan {
        std::uint64_t stamp = ~std::uint64_t{0};
        i16 platmax = -1;
    };
    std::array<WallScan, 7> wallScans_{};
};

}  // namespace brisko
