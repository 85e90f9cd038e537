// Snapshots and the rewind: a moment of the game put back is that moment,
// bit for bit, and playing on from it goes as it went.
#include "shell/rewind.h"

#include <gtest/gtest.h>

#include <map>

#include "game/state_dump.h"
#include "playing.h"
#include "shell/snapshot.h"

namespace brisko::shell {
namespace {

using testing::Face;
using testing::WholeGame;

// The whole game on a headless game, line by line.
struct Headless {
    script::HeadlessDriver d;
    std::ostringstream out;
    script::Runner r{d, out, "whole_game"};
    void play(std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to && i < WholeGame().size(); ++i) r.run(WholeGame()[i]);
    }
};

TEST(Snapshot, AMomentPutBackIsThatMomentAndPlaysOnToTheSameEnd) {
    const auto& lines = WholeGame();
    Headless straight;
    straight.play(0, lines.size());
    const std::uint64_t end = StateHash(straight.d.game());

    // Moments across the whole game, each put back into a game that has
    // gone elsewhere: the title card, or further on in the game.
    Headless original, elsewhere;
    std::size_t at = 0;
    for (std::size_t cut = 7; cut < lines.size(); cut += 397) {
        original.play(at, cut);
        at = cut;
        const Snapshot snap(original.d.game());
        const std::uint64_t hash = StateHash(original.d.game());
        EXPECT_EQ(snap.time(), original.d.game().clock.now());

        elsewhere.play(cut, cut + 600);  // somewhere else, later in the game
        snap.restore(elsewhere.d.game());
        ASSERT_EQ(StateDump(elsewhere.d.game()), StateDump(original.d.game())) << "cut at line " << lines[cut].line;
        EXPECT_EQ(StateHash(elsewhere.d.game()), hash);
        if (cut % 3 == 1) {
            // Played on from the moment put back, the game ends as it did.
            Headless onwards;
            snap.restore(onwards.d.game());
            onwards.play(cut, lines.size());
            EXPECT_EQ(StateHash(onwards.d.game()), end) << "from line " << lines[cut].line;
            EXPECT_EQ(onwards.r.result().failed, 0) << onwards.out.str();
        }
    }
}

TEST(Snapshot, PuttingBackRunsNoHandlerAndShowsTheFaceWhatChanged) {
    forms::HeadlessHost host(true);
    frmBrisko game(host);
    game.Form_Load();
    const Snapshot titleCard(game);
    script::PressNext(game);
    script::PressNext(game);  // level 1, in play
    game.clock.advanceBy(2000);
    ASSERT_TRUE(game.tmrmove.Enabled());

    int handlers = 0;
    for (forms::SceneObject* o : game.scene.objects()) {
        for (auto* prop : {&o->Text, &o->Caption}) {
            if (!prop->onChange) continue;
            prop->onChange = [&handlers, run = prop->onChange] {
                ++handlers;
                run();
            };
        }
        if (o->onLostFocus)
            o->onLostFocus = [&handlers, run = o->onLostFocus] {
                ++handlers;
                run();
            };
    }
    game.txtLevel.Text = "3";  // the level loader runs, as in play
    ASSERT_EQ(handlers, 1);
    handlers = 0;
    const std::size_t cues = host.cues.size();
    const std::uint64_t version = game.scene.version();
    game.scene.takeDirty();

    titleCard.restore(game);
    EXPECT_EQ(handlers, 0);
    EXPECT_EQ(host.cues.size(), cues);
    EXPECT_EQ(game.clock.now(), 0);
    EXPECT_EQ(game.scene.focus(), &game.cmdgo);
    // The title card came back over the whole window: the face repaints it.
    EXPECT_GT(game.scene.version(), version);
    const auto dirty = game.scene.takeDirty();
    EXPECT_TRUE(std::any_of(dirty.begin(), dirty.end(), [&](const forms::Rect& r) { return r == game.pictitle.rect(); }));
}

// A recorder of the session's timeline as a script: what a recording with
// rewinds must do, and the proof that what the watchers hear is enough.
// On a rewind it forgets everything after the moment.
struct TimelineLog : SessionWatcher {
    const frmBrisko& game;
    struct Entry {
        std::int64_t from, to;  // a move of the clock; an input has from == to
        std::string line;       // "" for a wait, which is written from the times
        bool stall = false;
    };
    std::vector<Entry> entries;
    explicit TimelineLog(const frmBrisko& g) : game(g) {}

    void clockMoves(bool catchUp, std::int64_t to) override {
        const std::int64_t now = game.clock.now();
        if (to <= now) return;
        bool late = false;
        if (catchUp)
            for (const forms::Timer* t : game.clock.timers())
                if (t->Enabled() && t->Interval() > 0 && t->due() < to) late = true;
        entries.push_back({now, to, "", late});
    }
    void input(const PlayerInput& in) override {
        const std::int64_t now = game.clock.now();
        std::string l;
        if (in.kind == PlayerInput::Kind::Next) {
            l = "next";
        } else if (in.kind == PlayerInput::Kind::Menu) {
            l = "menu " + in.menu;
        } else {
            const forms::KeyRoute route = game.scene.routeKey(in.code);
            const bool same = route.target() == in.target && (route.action() == forms::KeyRoute::Action::Press) == in.press;
            l = same ? "key #" + std::to_string(in.code)
                : in.press ? "call " + in.target->name() + "_Click"
                           : "call " + in.target->name() + "_KeyPress " + std::to_string(in.code);
        }
        entries.push_back({now, now, l});
    }
    void levelOffered(const std::string& name) override {
        entries.push_back({game.clock.now(), game.clock.now(), "set " + name + ".Enabled True"});
    }
    void entered() override {}
    void rewound(std::int64_t at) override {
        // The moment holds every input made at it, and no move from it.
        const auto after = [at](const Entry& e) { return e.from == e.to ? e.from > at : e.from >= at; };
        while (!entries.empty() && after(entries.back())) entries.pop_back();
        // A wait that went past the moment stops there.
        if (!entries.empty() && entries.back().to > at) {
            ASSERT_FALSE(entries.back().stall) << "a catch-up cannot be cut";
            entries.back().to = at;
        }
    }
    std::string script() const {
        std::string s;
        for (const Entry& e : entries)
            s += e.line.empty() ? (e.stall ? "stall " : "wait ") + std::to_string(e.to - e.from) + "\n" : e.line + "\n";
        return s;
    }
};

// The whole game up to a moment in level 5, then 12 seconds more; the
// rewind is held while the face steps back a frame at a time, at twice the
// speed of play.
struct Rewinding : ::testing::Test {
    Face face;
    Rewind rewind{face.session};
    TimelineLog log{face.game()};
    std::size_t cut = 0, onwards = 0;
    std::int64_t cutTime = 0;

    void SetUp() override {
        face.session.setWatcher(&log);
        const std::size_t level5 = testing::LevelStart(5);
        // A cut just before a wait, 300 lines into level 5.
        cut = level5 + 300;
        while (WholeGame()[cut].command->op != script::Op::Wait) ++cut;
        face.play(WholeGame(), 0, cut);
        cutTime = face.now();
        onwards = cut;
        while (face.now() < cutTime + 12'000) face.play(WholeGame()[onwards++]);
    }
    // Steps back to `to` as a face does while the rewind is held: 33 ms of
    // game time for each frame of 16 ms.
    void rewindTo(std::int64_t to) {
        face.session.holdTime(true);
        while (face.now() > to) {
            // Every tick came on time: each step lands where it was asked to.
            const std::int64_t step = std::min<std::int64_t>(33, face.now() - to), from = face.now();
            ASSERT_EQ(rewind.stepBack(step), from - step);
            ASSERT_EQ(face.now(), from - step);
        }
        face.session.holdTime(false);
    }
};

TEST_F(Rewinding, PlayedOnWithOtherKeysItEndsAsTheSameKeysPlayedWithoutTheRewind) {
    // While the rewind is held the face may wake: no time passes.
    const std::int64_t held = face.now();
    face.session.holdTime(true);
    face.wall += 5000;
    face.session.wake({});
    EXPECT_EQ(face.now(), held);
    face.session.holdTime(false);

    rewindTo(cutTime);
    EXPECT_EQ(face.now(), cutTime);
    // Other keys from there: walking the other way, jumping, a throw; then
    // the game as it went, and back again into the first of those ticks.
    const auto other = script::ParseScript("key 6\nticks 20\nkey 0\nticks 15\nkey space\nkey 4\nticks 40\n");
    const auto more = script::ParseScript("key 8\nticks 10\nkey 2\nticks 30\n");
    face.play(other, 0, other.size());
    face.play(WholeGame(), onwards, onwards + 400);
    rewindTo(cutTime + 130);
    face.play(more, 0, more.size());

    Face straight;
    straight.play(WholeGame(), 0, cut);
    ASSERT_EQ(straight.now(), cutTime);
    straight.play(other, 0, 1);
    straight.wait(130);
    straight.play(more, 0, more.size());
    EXPECT_EQ(StateHash(face.game()), StateHash(straight.game()));
    EXPECT_EQ(StateDump(face.game()), StateDump(straight.game()));

    // The timeline the watchers were told, rewinds taken in, is a replay
    // that ends in the same state.
    EXPECT_EQ(testing::HashAfter(log.script()), StateHash(face.game()));
}

TEST_F(Rewinding, EveryStepBackIsTheMomentAsItWasPlayed) {
    // Play on 10 seconds more, noting the game as it stood at each wake.
    std::map<std::int64_t, std::uint64_t> seen;
    face.afterEach = [&] { seen[face.now()] = StateHash(face.game()); };
    const std::int64_t from = face.now();
    while (face.now() < from + 10'000) face.play(WholeGame()[onwards++]);
    face.afterEach = nullptr;

    face.session.holdTime(true);
    int checked = 0;
    while (face.now() > from) {
        const auto reached = rewind.stepBack(25);
        ASSERT_TRUE(reached);
        const auto it = seen.find(*reached);
        if (it == seen.end()) continue;
        ASSERT_EQ(StateHash(face.game()), it->second) << "at " << *reached;
        ++checked;
    }
    EXPECT_GT(checked, 300);
}

TEST_F(Rewinding, TheHistoryReachesBackAMinuteAndNoFurther) {
    const History& h = rewind.history();
    EXPECT_LE(h.earliest(), face.now() - History::kSpanMs);
    EXPECT_GT(h.earliest(), face.now() - History::kSpanMs - 2 * History::kSnapshotEveryMs);
    EXPECT_LE(h.snapshots(), static_cast<std::size_t>(History::kSpanMs / History::kSnapshotEveryMs + 2));

    // Held long enough, the rewind stops at the oldest moment kept.
    const std::int64_t oldest = h.earliest();
    EXPECT_EQ(rewind.stepBack(10 * History::kSpanMs), oldest);
    EXPECT_FALSE(rewind.canStepBack());
    EXPECT_FALSE(rewind.stepBack(50));
    // The game goes on from there, and is kept again.
    face.play(WholeGame(), onwards, onwards + 50);
    EXPECT_TRUE(rewind.canStepBack());
}

TEST(Rewind, AMomentInsideACatchUpIsWhereTheCatchUpBegan) {
    Face face;
    Rewind rewind{face.session};
    face.next();
    face.next();
    face.key('6');
    face.wait(1000);
    const std::int64_t before = face.now();
    const std::uint64_t hash = StateHash(face.game());
    // The face slept: one late wake, each late timer fired once.
    face.wall += 700;
    face.session.wake({});
    ASSERT_EQ(face.now(), before + 700);
    EXPECT_EQ(rewind.stepBack(300), before);
    EXPECT_EQ(StateHash(face.game()), hash);
}

TEST(Rewind, TheFaceHearsNothingOfTheGamePlayedAgain) {
    Face face;
    Rewind rewind{face.session};
    face.next();
    face.next();
    face.wait(300);
    face.session.chooseMenu("mnuIntro");  // a help box
    face.key('0');                        // a jump: a cue
    face.wait(300);
    const std::size_t boxes = face.host.boxes.size(), cues = face.host.cues.size();
    ASSERT_EQ(boxes, 1u);
    EXPECT_TRUE(rewind.stepBack(100));
    EXPECT_EQ(face.host.boxes.size(), boxes);
    EXPECT_EQ(face.host.cues.size(), cues);
    // Wall time goes on from the moment reached.
    const std::int64_t at = face.now();
    face.wait(50);
    EXPECT_EQ(face.now(), at + 50);
}

}  // namespace
}  // namespace brisko::shell
