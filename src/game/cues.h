// What the game announces to its host as it happens: a jump, a strike, a
// death. A cue changes nothing in the game; a front end may play a sound for
// it, record it or let it pass. Each name is also the name of its sound.
#pragma once

#include <array>
#include <string_view>

namespace brisko::cue {

inline constexpr std::string_view kJump = "jump";                   // the jump's first step up
inline constexpr std::string_view kThrow = "throw";                 // an acorn thrown
inline constexpr std::string_view kThrowRefused = "throw_refused";  // Space in play with no nuts
inline constexpr std::string_view kStrike = "strike";               // an acorn kills a bunny
inline constexpr std::string_view kSquash = "squash";               // a flying bunny squashed from above
inline constexpr std::string_view kSwitch = "switch";               // a green switch does its work
inline constexpr std::string_view kGoal = "goal";                   // the golden NEXT sign reached
inline constexpr std::string_view kDeath = "death";                 // Brisko dies
inline constexpr std::string_view kLifeLost = "life_lost";          // a life gone, the level starts again
inline constexpr std::string_view kGameOver = "game_over";          // the last life gone
inline constexpr std::string_view kBossHit = "boss_hit";            // an acorn in the boss's weak spot
inline constexpr std::string_view kBossFall = "boss_fall";          // and the boss is beaten
inline constexpr std::string_view kSixpack = "sixpack";             // the six-pack touched
inline constexpr std::string_view kVictory1 = "victory1";           // the three victory pictures
inline constexpr std::string_view kVictory2 = "victory2";
inline constexpr std::string_view kVictory3 = "victory3";
inline constexpr std::string_view kNext = "next";      // the NEXT button pressed
inline constexpr std::string_view kPause = "pause";    // play paused
inline constexpr std::string_view kResume = "resume";  // and resumed
inline constexpr std::string_view kTitle = "title";    // the title card at start-up and for a new game

inline constexpr std::array kAll = {kJump,     kThrow,    kThrowRefused, kStrike,  kSquash,   kSwitch,  kGoal,
                                    kDeath,    kLifeLost, kGameOver,     kBossHit, kBossFall, kSixpack, kVictory1,
                                    kVictory2, kVictory3, kNext,         kPause,   kResume,   kTitle};

}  // namespace brisko::cue
