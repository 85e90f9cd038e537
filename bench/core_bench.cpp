// The cost of the game's timer handlers on every level: one movement tick
// (with its interaction resolution), one acorn tick with four acorns in
// flight, and one tick of each bunny family.
#include <benchmark/benchmark.h>

#include <sstream>

#include "game_setup.h"
#include "script/script.h"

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

// The whole game played from its replay, start-up to the victory pictures,
// on a fresh headless game each time (checking every expectation included). The
// counter is how many times faster than real time the game runs.
void WholeGameReplay(benchmark::State& state) {
    const auto read = script::ReadScript(BRISKO_SOURCE_DIR "/replays/whole_game.bsk");
    if (!read) {
        state.SkipWithError("the replay cannot be read");
        return;
    }
    const auto& lines = *read;
    std::int64_t gameMs = 0;
    for (auto _ : state) {
        script::HeadlessDriver d;
        std::ostringstream out;
        script::Runner r(d, out, "whole_game.bsk");
        r.runAll(lines);
        if (r.result().failed != 0 || r.result().passed == 0) {
            state.SkipWithError("the replay did not pass");
            return;
        }
        gameMs = d.game().clock.now();
    }
    state.counters["game_ms"] = static_cast<double>(gameMs);
    state.counters["x_real_time"] =
        benchmark::Counter(static_cast<double>(gameMs) / 1000.0, benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(WholeGameReplay)->Unit(benchmark::kMillisecond);
BENCHMARK(MovementTick)->DenseRange(1, 12)->ArgName("level");
BENCHMARK(AcornTick)->DenseRange(1, 12)->ArgName("level");
BENCHMARK(SpikedBunnyTick)->DenseRange(1, 12)->ArgName("level");
BENCHMARK(FlyingBunnyTick)->DenseRange(1, 12)->ArgName("level");

}  // namespace
}  // namespace brisko::bench

BENCHMARK_MAIN();
