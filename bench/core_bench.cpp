// The cost of the game's timer handlers on every level: one movement tick
// (with its interaction resolution), one acorn tick with four acorns in
// flight, and one tick of each bunny family.
#include <benchmark/benchmark.h>

#include "game_setup.h"

namespace brisko::bench {
namespace {

// Brisko standing at the level's start, the scene as the level laid it out:
// every tick does the same work, all contact passes included.
void MovementTick(benchmark::State& state) {
    Level l(static_cast<int>(state.range(0)));
    if (state.range(0) == 12) {
        // The boss fight under way: the boss has risen and launched a flier.
        for (int i = 0; i < 12; ++i) l.f.tmrbunnys_Timer();
        for (int i = 0; i < 3; ++i) l.f.tmrbunnyz_Timer();
    }
    for (auto _ : state) {
        l.standAtStart();
        l.f.tmrmove_Timer();
    }
    state.SetLabel(l.f.tmrmove.Enabled() ? "in play" : "level left play");
}

// Four acorns in flight; they are thrown again every 32 ticks, before any
// of them leaves the play area.
void AcornTick(benchmark::State& state) {
    Level l(static_cast<int>(state.range(0)));
    int n = 0;
    for (auto _ : state) {
        if ((n++ & 31) == 0) l.throwAcorns();
        l.f.tmracorns_Timer();
    }
}

// The bunnies patrol as they do in play; the ones the level does not use
// drift far off the window.
void SpikedBunnyTick(benchmark::State& state) {
    Level l(static_cast<int>(state.range(0)));
    for (auto _ : state) l.f.tmrbunnys_Timer();
}

void FlyingBunnyTick(benchmark::State& state) {
    Level l(static_cast<int>(state.range(0)));
    for (auto _ : state) l.f.tmrbunnyz_Timer();
}

BENCHMARK(MovementTick)->DenseRange(1, 12)->ArgName("level");
BENCHMARK(AcornTick)->DenseRange(1, 12)->ArgName("level");
BENCHMARK(SpikedBunnyTick)->DenseRange(1, 12)->ArgName("level");
BENCHMARK(FlyingBunnyTick)->DenseRange(1, 12)->ArgName("level");

}  // namespace
}  // namespace brisko::bench

BENCHMARK_MAIN();
