/*
 * Turns random numbers or raw bytes into player inputs, applies each one to a headless game, and
 * checks the game's rules after every input. Draw and Decode both go through FromNumbers, so a
 * seed and a fuzzer's bytes share one mapping onto inputs. Game::apply performs an input,
 * Violations lists broken rules, and Play joins them in a loop. Play counts statistics along the
 * way and keeps the last inputs for a failure report.
 */
#include "soak/soak.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <exception>
#include <sstream>

#include "game/readout.h"
#include "game/state_dump.h"
#include "script/script.h"

namespace brisko::soak {

// Built once on first use: seven named items, then mnuLevel(1) to mnuLevel(11), eighteen in all.
// Index 0 is New and index 1 is Die; FromNumbers relies on that order.
const std::vector<std::string>& MenuNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> v = {"mnunew",     "mnuDie",     "mnuIntro",  "mnuKeys",
                                      "mnuEnemies", "mnuPuzzles", "mnuCredits"};
        for (int i = 1; i <= 11; ++i) v.push_back("mnuLevel(" + std::to_string(i) + ")");
        return v;
    }();
    return names;
}

std::string Describe(const Input& in) {
    switch (in.kind) {
        case Kind::Key:
            return "key #" + std::to_string(in.value);
        case Kind::Next:
            return "next";
        case Kind::Menu:
            // The value is taken modulo the list size, so any value, even one from raw bytes,
            // names some item.
            return "menu " + MenuNames()[static_cast<std::size_t>(in.value) % MenuNames().size()];
        case Kind::Wait:
            return "wait " + std::to_string(in.value);
        case Kind::Stall:
            return "stall " + std::to_string(in.value);
        case Kind::LostFocus:
            return "lost focus";
        case Kind::Layout:
            return "lay out level " + std::to_string(in.value);
    }
    // Reached only for a kind value outside the enum.
    return "?";
}

namespace {

// The keys of the game, drawn far more often than the rest of the keyboard so
// that play goes somewhere.
constexpr std::int16_t kGameKeys[] = {key::kLeft,  key::kRight, key::kUp,    key::kDown,   key::kDown2,
                                      key::kJump,  key::kThrow, key::kRight, key::kLeft,   key::kJump,
                                      key::kThrow, key::kEsc,   key::kPause, key::kPause2, key::kEnter};
// Codes beyond one byte: what a 16-bit key code can hold at its ends.
constexpr std::int16_t kWideKeys[] = {-32768, -255, -1, 256, 300, 1000, 0x2190, 32767};

// Splits [0, 1000) into bands: 420 game keys, 100 byte codes, 10 wide codes, 70 NEXT, 280 waits,
// 20 stalls, 5 focus losses, 90 menu choices, and 5 layouts. With `layouts` off, the layout band
// becomes menu choices too.
Input FromNumbers(std::uint32_t pick, std::uint32_t a, std::uint32_t b, bool layouts) {
    // pick in [0, 1000)
    if (pick < 420) return {Kind::Key, kGameKeys[a % std::size(kGameKeys)]};
    if (pick < 520) return {Kind::Key, static_cast<std::int32_t>(a % 256)};
    if (pick < 530) return {Kind::Key, kWideKeys[a % std::size(kWideKeys)]};
    if (pick < 600) return {Kind::Next, 0};
    if (pick < 880) {
        // Mostly a tick or a few; now and then seconds of play.
        const std::uint32_t ms = (b % 8 == 0) ? 1 + a % 10000 : 1 + a % 400;
        return {Kind::Wait, static_cast<std::int32_t>(ms)};
    }
    if (pick < 900) return {Kind::Stall, static_cast<std::int32_t>(1 + a % 5000)};
    if (pick < 905) return {Kind::LostFocus, 0};
    if (pick < 995 || !layouts) {
        // New game rarely, Die now and then, the rest spread evenly.
        const std::uint32_t n = static_cast<std::uint32_t>(MenuNames().size());
        // With n = 18, m falls in [0, 24). Values 18 to 23 map to 2 + (m - 18), that is items 2 to
        // 7: the five help boxes and level 1.
        std::uint32_t m = a % (n + 6);
        if (m >= n) m = 2 + (m - n) % (n - 2);  // more jumps and help boxes, never extra New or Die
        // When New is picked, three times in four it becomes Die instead, so Die gains what New
        // gives up.
        if (m == 0 && b % 4 != 0) m = 1;        // New: a quarter of its share
        return {Kind::Menu, static_cast<std::int32_t>(m)};
    }
    // 2 + a % 11 gives levels 2 to 12.
    return {Kind::Layout, static_cast<std::int32_t>(2 + a % 11)};
}

}  // namespace

// Three generator outputs are taken in a fixed order. Changing the order or the shifts changes
// every seed's stream.
Input Draw(Prng& rng, const Mix& mix) {
    const std::uint32_t pick = rng.below(1000);
    const auto a = static_cast<std::uint32_t>(rng.next() >> 32);
    // The top 24 bits; only its low bits matter, through b % 8 and b % 4.
    const auto b = static_cast<std::uint32_t>(rng.next() >> 40);
    return FromNumbers(pick, a, b, mix.layouts);
}

std::vector<Input> Decode(const std::uint8_t* data, std::size_t size) {
    std::vector<Input> out;
    // `i + 3 <= size` drops a tail of one or two bytes.
    for (std::size_t i = 0; i + 3 <= size; i += 3) {
        // Scales a byte onto [0, 1000). For example, byte 128 gives 128000 / 255 = 501, a byte key
        // code. Byte 255 would give exactly 1000, so it is clamped to 999.
        const std::uint32_t pick = std::min(999u, (static_cast<std::uint32_t>(data[i]) * 1000u) / 255u);
        // Little-endian, 0 to 65535. The third byte also serves as `b`.
        const std::uint32_t a = data[i + 1] | (static_cast<std::uint32_t>(data[i + 2]) << 8);
        Input in = FromNumbers(pick, a, data[i + 2], true);
        // Raw bytes also reach every key code directly.
        if (in.kind == Kind::Key && (data[i + 2] & 0x80)) in.value = static_cast<std::int16_t>(a);
        out.push_back(in);
    }
    return out;
}

void Game::apply(const Input& in) {
    frmBrisko& f = d_.game();
    switch (in.kind) {
        case Kind::Key:
            script::DeliverKey(f, static_cast<std::int16_t>(in.value));
            break;
        case Kind::Next:
            // A click on a hidden NEXT does nothing.
            if (f.cmdgo.Visible) script::PressNext(f);
            break;
        case Kind::Menu: {
            const auto& names = MenuNames();
            const std::string& name = names[static_cast<std::size_t>(in.value) % names.size()];
            // A name the scene does not know is skipped.
            if (forms::MenuItem* m = f.scene.findMenu(name)) m->choose();
            break;
        }
        case Kind::Wait:
            f.clock.advanceBy(in.value);
            break;
        case Kind::Stall:
            // Unlike Wait, this asks the clock to catch up to a time `value` ms ahead instead of
            // advancing by it.
            f.clock.catchUpTo(f.clock.now() + in.value);
            break;
        case Kind::LostFocus:
            // A click elsewhere takes the focus from the key button; the
            // game's own handler decides where it goes.
            if (f.scene.focus() == &f.clicker) f.scene.setFocus(nullptr);
            break;
        case Kind::Layout:
            // Writes the level number into the level read-out before delay(), which lays out
            // whatever level that read-out names.
            f.txtLevel.Text = WriteSigned(in.value);
            f.delay();
            break;
    }
}

std::vector<std::string> Violations(const frmBrisko& f, bool ticked) {
    std::vector<std::string> v;
    const auto bad = [&v](const std::string& what) { v.push_back(what); };

    for (int i = f.bunnys.first(); i <= f.bunnys.last(); ++i) {
        // Each Visible counts as 0 or 1, so exactly one costume must be shown.
        const int shown = f.bunnysleft[i].Visible + f.bunnysright[i].Visible + f.bunnysdead[i].Visible;
        if (shown != 1)
            bad("spiked bunny " + std::to_string(i) + " shows " + std::to_string(shown) + " of its three costumes");
    }
    for (int i = f.bunnyz.first(); i <= f.bunnyz.last(); ++i) {
        const bool l = f.bunnyzleft[i].Visible, r = f.bunnyzright[i].Visible, fl = f.bunnyzfleft[i].Visible,
                   fr = f.bunnyzfright[i].Visible, d = f.bunnyzdead[i].Visible;
        // Left may show with the left wings and right with the right wings. Dead must stand alone,
        // and showing nothing fails.
        const bool allowed = (l && !r && !fr && !d) || (r && !l && !fl && !d) || (d && !l && !r && !fl && !fr);
        if (!allowed) {
            std::string s = "flying bunny " + std::to_string(i) + " shows";
            if (l) s += " left";
            if (r) s += " right";
            if (fl) s += " fleft";
            if (fr) s += " fright";
            if (d) s += " dead";
            if (!(l || r || fl || fr || d)) s += " nothing";
            bad(s);
        }
    }
    for (const SceneObject* o : {&f.txtnuts, &f.txtlives, &f.txtScore, &f.txtLevel}) {
        const auto n = ReadStrict(o->Text.str());
        // Reports a read-out whose text does not parse strictly, or parses to an infinite or NaN
        // value.
        if (!n || !std::isfinite(*n)) bad(o->name() + " holds \"" + o->Text.str() + "\", not a number");
    }
    // After a loop over the platforms the shared index stands one past the
    // last platform.
    if (f.counter < 0 || f.counter > f.platmax + 1) bad("counter is " + std::to_string(f.counter));
    for (std::size_t i = 0; i < f.acornframe.size(); ++i) {
        if (f.acornframe[i] < 1 || f.acornframe[i] > 4)
            bad("acornframe(" + std::to_string(i) + ") is " + std::to_string(f.acornframe[i]));
        const i16 d = f.acorndir[i];
        if (d != kNowhere && d != kRight && d != kDown && d != kLeft)
            bad("acorndir(" + std::to_string(i) + ") is " + std::to_string(d));
    }
    if (f.pose < kFacingRight || f.pose > kDead) bad("pose is " + std::to_string(f.pose));
    if (f.deathcount < 0 || f.deathcount > 50) bad("deathcount is " + std::to_string(f.deathcount));
    if (f.jumpcount < 0 || f.jumpcount > 20) bad("jumpcount is " + std::to_string(f.jumpcount));
    if (f.movedir != kNowhere && f.movedir != kUp && f.movedir != kRight && f.movedir != kDown && f.movedir != kLeft)
        bad("movedir is " + std::to_string(f.movedir));
    if (f.climbing != 0 && f.climbing != 1) bad("climbing is " + std::to_string(f.climbing));
    const int costumes = f.briskoright.Visible + f.briskoleft.Visible + f.briskojright.Visible + f.briskojleft.Visible +
                         f.briskoup.Visible + f.briskodead.Visible;
    // Skipped until the first movement tick, because before it every costume is still shown.
    if (ticked && costumes != 1) bad(std::to_string(costumes) + " of Brisko's costumes are shown");
    return v;
}

Outcome Play(std::uint64_t seed, std::int64_t count, const Mix& mix) {
    Outcome out;
    Stats& s = out.stats;
    Prng rng(seed);
    std::deque<std::string> recent;  // the last inputs, for the report
    try {
        Game g;
        frmBrisko& f = g.f();
        // Wraps the movement timer's handler so each tick is counted before the game's own handler
        // runs. The wrapper captures a copy of the old handler.
        auto tick = f.tmrmove.onTimer;
        f.tmrmove.onTimer = [&s, tick] {
            ++s.ticks;
            tick();
        };
        // Checked with `ticked` false, because no tick has run yet.
        if (auto v = Violations(f, false); !v.empty()) {
            out.ok = false;
            out.failure = "after start-up: " + v.front();
            return out;
        }
        for (std::int64_t i = 0; i < count; ++i) {
            const Input in = Draw(rng, mix);
            recent.push_back(std::to_string(i) + ": " + Describe(in));
            // Keeps only the last 24 inputs.
            if (recent.size() > 24) recent.pop_front();

            // Captures the state before the input so its effects can be counted afterwards.
            // `playing` means the movement timer was running.
            const double levelBefore = ReadStrictOr(f.txtLevel.Text.str(), 0);
            const bool playing = f.tmrmove.Enabled();
            const bool aliveBefore = f.pose != kDead;
            const bool overBefore = f.gameover.Visible;

            g.apply(in);

            ++s.inputs;
            ++s.byKind[static_cast<std::size_t>(in.kind)];
            const double level = ReadStrictOr(f.txtLevel.Text.str(), 0);
            // Only levels 0 to 16 are counted; the cast drops any fraction, so 2.5 counts as level
            // 2.
            if (level >= 0 && level <= 16) ++s.levelInputs[static_cast<std::size_t>(level)];
            if (aliveBefore && f.pose == kDead) ++s.deaths;
            if (!overBefore && f.gameover.Visible) ++s.gameOvers;
            // A rise of exactly one during a Wait while the timer runs counts as a level cleared.
            // Menu jumps and layouts never count.
            if (playing && level == levelBefore + 1 && in.kind == Kind::Wait) ++s.levelsCleared;
            s.bestScore = std::max<std::int64_t>(s.bestScore, ToWide(ReadStrictOr(f.txtScore.Text.str(), 0)));

            // A quit by the game counts as a failure just like a broken rule. Only the first
            // violation is reported.
            if (auto v = Violations(f, s.ticks > 0); !v.empty() || g.quit()) {
                out.ok = false;
                out.failedAt = i;
                std::ostringstream msg;
                msg << "seed " << seed << ", after input " << i << " (" << Describe(in)
                    << "): " << (v.empty() ? std::string("the game quit") : v.front()) << "\n  last inputs:";
                for (const auto& r : recent) msg << "\n    " << r;
                out.failure = msg.str();
                break;
            }
        }
        // Reached both after a full run and after a break; an exception skips it.
        s.boxes = g.boxes();
        out.finalHash = StateHash(f);
    } catch (const std::exception& e) {
        out.ok = false;
        std::ostringstream msg;
        msg << "seed " << seed << ": exception: " << e.what() << "\n  last inputs:";
        for (const auto& r : recent) msg << "\n    " << r;
        out.failure = msg.str();
    }
    return out;
}

void PrintStats(std::ostream& out, const Stats& s) {
    // Must follow the order of Kind and the seven slots of byKind.
    static const char* kNames[] = {"keys", "next", "menu", "wait", "stall", "lost focus", "level layouts"};
    out << s.inputs << " inputs:";
    for (std::size_t k = 0; k < s.byKind.size(); ++k) out << ' ' << kNames[k] << ' ' << s.byKind[k];
    out << "\n"
        << s.ticks << " movement ticks, " << s.deaths << " deaths, " << s.gameOvers << " games over, "
        << s.levelsCleared << " levels cleared in play, " << s.boxes << " message boxes, best score " << s.bestScore
        << "\ninputs per level:";
    // Levels with no inputs are left out.
    for (std::size_t l = 0; l < s.levelInputs.size(); ++l)
        if (s.levelInputs[l]) out << ' ' << l << ':' << s.levelInputs[l];
    out << "\n";
}

}  // namespace brisko::soak
