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
    Family<SceneObject> plat, lad, mad;
    // Brisko: the hit box and his costumes.
    SceneObject brisko, briskoright, briskoleft, briskojright, briskojleft, briskoup, briskodead;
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
    i16 movedir = 0;
    i16 jumpcount = 0;
    i16 platmax = 0;
    i16 ladmax = 0;
    i16 madmax = 0;
    i16 climbing = 0;
    i16 roundtemp = 0;
    std::array<i16, 7> acorndir{};
    std::array<i16, 7> acornframe{};
    i16 counter = 0;  // the loop index shared by several procedures
    i16 pose = 0;
    i16 bunnyzmax = 0;
    i16 bunnysmax = 0;
    i16 deathcount = 0;
    i16 switchmax = 0;

    // ---- Game shell: start-up, timers, interlude, reset (game/) -------------
    void Form_Load();
    void TimeOn();
    void TimeOff();
    void delay();
    void hideall();
    void tmrdelay_Timer() {}

    // ---- Level flow and menus (game/flow.cpp, game/menus.cpp) ---------------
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

    // ---- Terrain tests (terrain/) --------------------------------------------
    i16 ground();
    i16 platground();
    i16 up();
    i16 middle();
    i16 leftside();
    i16 rightside();
    i16 ladcheck();
    i16 lladcheck();
    i16 uladcheck();
    i16 cladcheck();
    i16 clladcheck();
    i16 crladcheck();

    // ---- Acorns (acorns/) ------------------------------------------------------
    i16 acornready(i16 num);
    void moveacorns(i16 num, i16 direction, i16 distance);
    void AcornSpin();
    void AcornWallCheck(i16 num2);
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
    void Switches(const i16& nswitch, std::string level);

  private:
    void ResetToTitleCard();
    void wireEvents();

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
