// The rewind's cost: one step back with 10 s and with 60 s of history kept,
// for snapshot intervals from a quarter of a second to five seconds, and the
// memory the history holds.
//
// The game is the whole-game replay played as a face plays it (every tick
// on time, keys and NEXT through the session) up to 150 s of game time, in
// the late levels; the rewind watches the last `history` seconds of it.
//
//   StepBack/H/I   the rewind held: 33 ms of game time back per step (a
//                  frame at twice the speed of play), through the session
//   Moment/H/I     a moment anywhere in the history put on a second game
//                  window (History::visit): the average over moments spread
//                  evenly, and with the "worst" label the moment just before
//                  a snapshot, a whole interval of play to replay from the
//                  one before
// Counters: history_bytes (History::bytes), snapshots.
#include <benchmark/benchmark.h>

#include <memory>

#include "forms/headless_host.h"
#include "script/script.h"
#include "shell/rewind.h"
#include "shell/session.h"

namespace brisko::bench {
namespace {

using shell::History;

constexpr std::int64_t kEndMs = 150'000;

const std::vector<script::ParsedLine>& WholeGame() {
    static const std::vector<script::ParsedLine> lines = [] {
        const auto read = script::ReadScript(BRISKO_SOURCE_DIR "/replays/whole_game.bsk");
        return read ? *read : std::vector<script::ParsedLine>{};
    }();
    return lines;
}

// A session played as a face plays it, the rewind watching the last
// `historyMs` of it.
struct Played {
    forms::HeadlessHost host;
    shell::Session session{host};
    std::int64_t wall = 0;
    std::unique_ptr<shell::Rewind> rewind;

    Played(std::int64_t historyMs, std::int64_t everyMs) {
        session.clock().setWallClock([this] { return wall; });
        session.start();
        std::size_t i = 0;
        const auto& lines = WholeGame();
        for (; i < lines.size() && now() < kEndMs; ++i) {
            if (!rewind && now() >= kEndMs - historyMs)
                rewind = std::make_unique<shell::Rewind>(session, History::Options{History::kSpanMs, everyMs});
            play(*lines[i].command);
        }
    }
    std::int64_t now() { return session.game().clock.now(); }
    void wait(std::int64_t ms) {
        const std::int64_t target = now() + ms;
        for (std::int64_t due; (due = session.game().clock.nextDue()) >= 0 && due < target;) {
            wall += due - now();
            session.wake({});
        }
        wall += target - now();
        session.wake({});
    }
    void play(const script::Command& c) {
        switch (c.op) {
            case script::Op::Wait:
                wait(c.ms);
                return;
            case script::Op::Key:
                session.pressKey(1, c.key, false);
                session.releaseKey(1, false);
                return;
            case script::Op::Next:
                session.mouseDown(&session.game().cmdgo);
                session.mouseUp(&session.game().cmdgo);
                return;
            default:
                return;
        }
    }
};

void Report(benchmark::State& state, const History& h) {
    state.counters["history_bytes"] = static_cast<double>(h.bytes());
    state.counters["snapshots"] = static_cast<double>(h.snapshots());
}

void StepBack(benchmark::State& state) {
    const std::int64_t history = state.range(0) * 1000, every = state.range(1);
    auto played = std::make_unique<Played>(history, every);
    if (!played->rewind) {
        state.SkipWithError("the whole game is too short");
        return;
    }
    Report(state, played->rewind->history());
    played->session.holdTime(true);
    for (auto _ : state) {
        if (!played->rewind->canStepBack()) {
            state.PauseTiming();
            played = std::make_unique<Played>(history, every);
            played->session.holdTime(true);
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(played->rewind->stepBack(33));
    }
}

void Moment(benchmark::State& state) {
    const std::int64_t history = state.range(0) * 1000, every = state.range(1);
    const bool worst = state.range(2) != 0;
    Played played(history, every);
    if (!played.rewind) {
        state.SkipWithError("the whole game is too short");
        return;
    }
    const History& h = played.rewind->history();
    Report(state, h);
    forms::HeadlessHost host;
    frmBrisko other(host);
    other.Form_Load();
    const std::int64_t from = h.earliest(), span = h.latest() - h.earliest();
    if (h.snapshots() < 2) {
        state.SkipWithError("too few snapshots");
        return;
    }
    std::int64_t k = 0;
    for (auto _ : state) {
        // Moments spread evenly over the history (a step of 997 ms walks all
        // of it); the worst: just before a snapshot's next one.
        std::int64_t at = from + (k * 997) % std::max<std::int64_t>(span, 1);
        if (worst) at = h.snapshotTime(static_cast<std::size_t>(k) % (h.snapshots() - 1) + 1) - 1;
        ++k;
        benchmark::DoNotOptimize(h.visit(other, at));
    }
    state.SetLabel(worst ? "worst" : "average");
}

void Args(benchmark::internal::Benchmark* b, bool worst) {
    for (int seconds : {10, 60})
        for (int every : {250, 500, 1000, 2000, 5000}) {
            if (worst)
                b->Args({seconds, every, 0})->Args({seconds, every, 1});
            else
                b->Args({seconds, every});
        }
    b->Unit(benchmark::kMicrosecond);
}

BENCHMARK(StepBack)->Apply([](auto* b) { Args(b, false); });
BENCHMARK(Moment)->Apply([](auto* b) { Args(b, true); });

}  // namespace
}  // namespace brisko::bench

BENCHMARK_MAIN();
