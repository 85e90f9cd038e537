// What only the tests' module offers (brisko-test.mjs, never the page's
// brisko.mjs): the clock in the test's hand, the game's state, and scripts
// played on a headless game. Each takes the page's Game.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <sstream>
#include <string>

#include "game/state_dump.h"
#include "script/script.h"
#include "web/convert.h"
#include "web/game.h"

namespace brisko::web {
namespace {

using emscripten::val;

// Every tick up to game time `ms` on time, as a replay's wait: the session
// plays the clock from one due tick to the next, so none is ever late.
void AdvanceTo(Game& g, double ms) {
    std::int64_t t;
    if (!WholeMs(ms, t)) return;
    const forms::Clock& clock = g.session().game().clock;
    while (clock.now() < t && !g.quit()) {
        const std::int64_t due = clock.nextDue();
        if (!g.session().advanceTo(due > clock.now() && due < t ? due : t)) return;
    }
}

// The clock brought to game time `ms` at once, each late timer once, as
// after a stall.
void StallTo(Game& g, double ms) {
    std::int64_t t;
    if (!WholeMs(ms, t)) return;
    frmBrisko& game = g.session().game();
    g.session().act([&game, t] { game.clock.catchUpTo(t); });
}

double Now(Game& g) { return static_cast<double>(g.session().game().clock.now()); }
double NextDue(Game& g) { return static_cast<double>(g.session().game().clock.nextDue()); }

// Milliseconds from `wall()` (a function of the test) in place of the
// system's monotonic clock; wall time goes on from the game clock.
void SetWallClock(Game& g, val wall) {
    g.session().clock().setWallClock([wall] {
        std::int64_t t = 0;
        return WholeMs(wall().as<double>(), t) ? t : 0;
    });
}
double WallTime(Game& g) { return static_cast<double>(g.session().clock().wallTime()); }

std::string Dump(Game& g) { return StateDump(g.session().game()); }
std::string Hash(Game& g) { return script::HashText(StateHash(g.session().game())); }

// A script's text played on a headless game of its own: whether every line
// held, what it printed, and the final state hash.
val RunScript(const std::string& text) {
    script::HeadlessDriver driver;
    std::ostringstream out;
    script::Runner runner(driver, out, "script");
    runner.runAll(script::ParseScript(text));
    val v = val::object();
    v.set("ok", runner.result().failed == 0);
    v.set("output", out.str());
    v.set("hash", script::HashText(StateHash(driver.game())));
    return v;
}

}  // namespace
}  // namespace brisko::web

EMSCRIPTEN_BINDINGS(brisko_test) {
    using namespace brisko::web;
    emscripten::function("advanceTo", &AdvanceTo);
    emscripten::function("stallTo", &StallTo);
    emscripten::function("now", &Now);
    emscripten::function("nextDue", &NextDue);
    emscripten::function("setWallClock", &SetWallClock);
    emscripten::function("wallTime", &WallTime);
    emscripten::function("stateDump", &Dump);
    emscripten::function("stateHash", &Hash);
    emscripten::function("runScript", &RunScript);
}
