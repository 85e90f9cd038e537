// The movement tick timed in WebAssembly as brisko-bench-core's MovementTick
// times it natively: built into the tests' module (brisko-test.mjs), never
// into the page's; bench/web_tick.mjs and web/test/measure.mjs run it.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <chrono>

#include "game_setup.h"

namespace {

using emscripten::val;

// Brisko at the level's start, `ticks` ticks; level 12 with the boss fight
// under way. Undefined for a level the game has not or no ticks.
val MovementTickBench(int level, int ticks) {
    if (level < 1 || level > 12 || ticks < 1) return val::undefined();
    brisko::bench::Level l(level);
    if (level == 12) {
        for (int i = 0; i < 12; ++i) l.f.tmrbunnys_Timer();
        for (int i = 0; i < 3; ++i) l.f.tmrbunnyz_Timer();
    }
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < ticks; ++i) {
        l.standAtStart();
        l.f.tmrmove_Timer();
    }
    const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    val v = val::object();
    v.set("ticks", ticks);
    v.set("ms", ns / 1e6);
    v.set("nsPerTick", ns / ticks);
    v.set("inPlay", l.f.tmrmove.Enabled());
    return v;
}

}  // namespace

EMSCRIPTEN_BINDINGS(brisko_bench) { emscripten::function("movementTickBench", &MovementTickBench); }
