// The soak's own checks: its rule list catches every broken rule it names,
// its input stream is fixed by the seed, and a short soak holds.
#include "soak/soak.h"

#include <gtest/gtest.h>

#include <functional>

#include "game/state_dump.h"

namespace brisko::soak {
namespace {

TEST(SoakPrng, TheStreamIsFixedByItsDefinition) {
    // SplitMix64 from seed 0: the first outputs are part of its definition.
    Prng p(0);
    EXPECT_EQ(p.next(), 0xE220A8397B1DCDAFull);
    EXPECT_EQ(p.next(), 0x6E789E6AA1B965F4ull);
    // Equal seeds give equal streams, and the neighbouring seed differs at every one of 100 draws.
    Prng a(42), b(42), c(43);
    for (int i = 0; i < 100; ++i) {
        const auto x = a.next();
        EXPECT_EQ(x, b.next());
        EXPECT_NE(x, c.next());
    }
}

TEST(SoakRules, HoldAfterStartUp) {
    Game g;
    // A fresh game breaks no rule when Brisko's costumes are left out of the check.
    EXPECT_EQ(Violations(g.f(), false), std::vector<std::string>{});
}

// Each broken rule is reported, and only that one.
TEST(SoakRules, EachBrokenRuleIsReported) {
    struct Case {
        const char* name;
        std::function<void(frmBrisko&)> breakIt;
        const char* expected;
    };
    // Each case breaks one thing on a fresh game, and the report must be that one message alone,
    // naming the index and what shows.
    const Case cases[] = {
        {"spiked bunny with two costumes", [](frmBrisko& f) { f.bunnysright[2].Visible = true; },
         "spiked bunny 2 shows 2 of its three costumes"},
        {"spiked bunny with none", [](frmBrisko& f) { f.bunnysleft[4].Visible = false; },
         "spiked bunny 4 shows 0 of its three costumes"},
        {"flying left with right wings", [](frmBrisko& f) { f.bunnyzfright[1].Visible = true; },
         "flying bunny 1 shows left fright"},
        {"flying bunny dead and walking", [](frmBrisko& f) { f.bunnyzdead[5].Visible = true; },
         "flying bunny 5 shows left dead"},
        {"flying bunny with nothing", [](frmBrisko& f) { f.bunnyzleft[0].Visible = false; },
         "flying bunny 0 shows nothing"},
        {"wings alone",
         [](frmBrisko& f) {
             // Hiding the body and showing the left wings leaves the wings alone, which is
             // reported by the name of what shows.
             f.bunnyzleft[3].Visible = false;
             f.bunnyzfleft[3].Visible = true;
         },
         "flying bunny 3 shows fleft"},
        {"score not a number", [](frmBrisko& f) { f.txtScore.Text = "12x"; }, "txtScore holds \"12x\", not a number"},
        {"lives empty", [](frmBrisko& f) { f.txtlives.Text = ""; }, "txtlives holds \"\", not a number"},
        {"counter past the platforms", [](frmBrisko& f) { f.counter = 12; }, "counter is 12"},
        {"counter negative", [](frmBrisko& f) { f.counter = -1; }, "counter is -1"},
        {"spin frame 0", [](frmBrisko& f) { f.acornframe[3] = 0; }, "acornframe(3) is 0"},
        {"spin frame 5", [](frmBrisko& f) { f.acornframe[6] = 5; }, "acornframe(6) is 5"},
        {"acorn flying up", [](frmBrisko& f) { f.acorndir[0] = brisko::kUp; }, "acorndir(0) is 1"},
        {"pose 0", [](frmBrisko& f) { f.pose = 0; }, "pose is 0"},
        {"pose 7", [](frmBrisko& f) { f.pose = 7; }, "pose is 7"},
        {"deathcount 51", [](frmBrisko& f) { f.deathcount = 51; }, "deathcount is 51"},
        {"jumpcount 21", [](frmBrisko& f) { f.jumpcount = 21; }, "jumpcount is 21"},
        {"movedir 2", [](frmBrisko& f) { f.movedir = 2; }, "movedir is 2"},
        {"climbing 2", [](frmBrisko& f) { f.climbing = 2; }, "climbing is 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game g;
        c.breakIt(g.f());
        // An exact one-element list, so a break that trips a second rule fails as well.
        EXPECT_EQ(Violations(g.f(), false), std::vector<std::string>{c.expected});
    }
}

TEST(SoakRules, BriskoShowsOneCostumeOnceHeHasMoved) {
    Game g;
    frmBrisko& f = g.f();
    // As designed, every costume is shown, off the window.
    EXPECT_EQ(Violations(f, false), std::vector<std::string>{});
    // With true, Brisko's costumes are checked too; at start-up several show at once, which only
    // this check catches.
    EXPECT_EQ(Violations(f, true), std::vector<std::string>{"5 of Brisko's costumes are shown"});
    for (SceneObject* o : {&f.briskoright, &f.briskoleft, &f.briskojright, &f.briskojleft, &f.briskoup, &f.briskodead})
        o->Visible = false;
    // Hiding all six costumes breaks the rule the other way: 0 shown.
    EXPECT_EQ(Violations(f, true), std::vector<std::string>{"0 of Brisko's costumes are shown"});
    f.briskoup.Visible = true;
    // Exactly one costume shown passes.
    EXPECT_EQ(Violations(f, true), std::vector<std::string>{});
}

TEST(SoakRules, TheAllowedFlyingStatesPass) {
    // left, right, left+fleft, right+fright, dead
    const bool states[][5] = {{1, 0, 0, 0, 0}, {0, 1, 0, 0, 0}, {1, 0, 1, 0, 0}, {0, 1, 0, 1, 0}, {0, 0, 0, 0, 1}};
    for (const auto& s : states) {
        Game g;
        frmBrisko& f = g.f();
        f.bunnyzleft[2].Visible = s[0];
        f.bunnyzright[2].Visible = s[1];
        f.bunnyzfleft[2].Visible = s[2];
        f.bunnyzfright[2].Visible = s[3];
        f.bunnyzdead[2].Visible = s[4];
        EXPECT_EQ(Violations(f, false), std::vector<std::string>{});
    }
}

TEST(SoakInputs, DecodeCoversEveryKindAndIgnoresAShortTail) {
    std::vector<std::uint8_t> bytes;
    // Each input takes three bytes, and the first byte runs through all 256 values while the other
    // two stay fixed.
    for (int pick = 0; pick < 256; ++pick) bytes.insert(bytes.end(), {std::uint8_t(pick), 0x34, 0x92});
    bytes.push_back(7);  // a tail too short for an input
    // The single trailing byte cannot make a three-byte input, so exactly 256 come out.
    const auto inputs = Decode(bytes.data(), bytes.size());
    ASSERT_EQ(inputs.size(), 256u);
    std::array<int, 7> seen{};
    // Each of the seven kinds must come out of at least one first byte.
    for (const Input& in : inputs) ++seen[static_cast<std::size_t>(in.kind)];
    for (int k = 0; k < 7; ++k) EXPECT_GT(seen[static_cast<std::size_t>(k)], 0) << "kind " << k;
    // A set top bit of the third byte sends the whole 16-bit code.
    EXPECT_EQ(inputs[0].kind, Kind::Key);
    // In the first input, 0x34 is the low byte and 0x92 the high byte of the 16-bit key code.
    EXPECT_EQ(inputs[0].value, static_cast<std::int16_t>(0x9234));
}

TEST(SoakInputs, NeverChoosesExit) {
    for (const auto& name : MenuNames()) EXPECT_NE(name, "mnuExit");
    Prng rng(7);
    for (int i = 0; i < 20000; ++i) {
        // 20,000 draws from seed 7: a menu input indexes MenuNames, which holds no mnuExit, and
        // every value fits 16 bits.
        const Input in = Draw(rng, {});
        if (in.kind == Kind::Menu) {
            EXPECT_LT(static_cast<std::size_t>(in.value), MenuNames().size());
        }
        EXPECT_GE(in.value, -32768);
        EXPECT_LE(in.value, 32767);
    }
}

// The same seed plays the same game; another seed another one.
TEST(Soak, IsDeterministicAndHolds) {
    // Play takes a seed and a count of inputs; the same seed must end in the same state hash, and
    // another seed in another.
    const auto a = Play(11, 20000);
    const auto b = Play(11, 20000);
    const auto c = Play(12, 20000);
    ASSERT_TRUE(a.ok) << a.failure;
    ASSERT_TRUE(c.ok) << c.failure;
    EXPECT_EQ(a.finalHash, b.finalHash);
    EXPECT_NE(a.finalHash, c.finalHash);
    // Every requested input was played, and the game ran more than 1000 ticks.
    EXPECT_EQ(a.stats.inputs, 20000);
    EXPECT_GT(a.stats.ticks, 1000);
}

}  // namespace
}  // namespace brisko::soak
