// The cues the game gives as it plays: a host that records them changes
// nothing, and in every replay they agree with what the game did.
#include "game/cues.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "game/codes.h"
#include "game/readout.h"
#include "game/state_dump.h"
#include "script/script.h"

namespace {

using namespace brisko;
using namespace brisko::script;
namespace fs = std::filesystem;

std::string Text(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<fs::path> Scripts(const char* folder) {
    std::vector<fs::path> v;
    for (const auto& e : fs::directory_iterator(fs::path(BRISKO_SOURCE_DIR) / folder))
        if (e.path().extension() == ".bsk") v.push_back(e.path());
    std::sort(v.begin(), v.end());
    return v;
}

TEST(Cues, ARecordingHostChangesNothing) {
    std::vector<fs::path> all = Scripts("replays");
    for (const auto& p : Scripts("tests/scripts")) all.push_back(p);
    ASSERT_GE(all.size(), 13u);
    for (const auto& path : all) {
        SCOPED_TRACE(path.string());
        const auto lines = ParseScript(Text(path));
        std::ostringstream out;
        HeadlessDriver plain, recording(true);
        Runner a(plain, out, path.string()), b(recording, out, path.string());
        a.runAll(lines);
        b.runAll(lines);
        EXPECT_EQ(a.result().failed, 0) << out.str();
        EXPECT_EQ(StateHash(plain.game()), StateHash(recording.game()));
        EXPECT_TRUE(plain.cues().empty());
        EXPECT_FALSE(recording.cues().empty());
    }
}

// What can be seen of the game between two moments of play.
struct Seen {
    double score, level, lives, nuts;
    bool dead, paused, title, gameOver, blood, end1, end2, end3, nextFocused, playing;
    static Seen Of(const frmBrisko& f) {
        return {ReadLenient(f.txtScore.Text),
                ReadLenient(f.txtLevel.Text),
                ReadLenient(f.txtlives.Text),
                ReadLenient(f.txtnuts.Text),
                f.pose == kDead,
                f.lblPause.Visible,
                f.pictitle.Visible,
                f.gameover.Visible,
                f.blood.Visible,
                f.end1.Visible,
                f.end2.Visible,
                f.end3.Visible,
                f.scene.focus() == &f.cmdgo && f.cmdgo.Visible,
                f.tmrmove.Enabled()};
    }
};

// Points the rules give, by what earned them.
constexpr double kSquashPoints = 200, kStrikePoints = 69, kBossPoints = 6900;

// How many times each cue should have been given, counted from what the game
// showed: every 10 ms of play, and around every key and NEXT.
std::map<std::string, int> Expected(const std::vector<ParsedLine>& lines, HeadlessDriver& d, std::ostream& out) {
    std::map<std::string, int> n;
    // `what` is what moved the game on: play (time passing), a key or
    // anything else (NEXT, a menu).
    enum What { kPlay, kKey, kOther };
    auto step = [&](const Seen& a, const Seen& b, What what) {
        const auto rose = [](bool x, bool y) { return !x && y; };
        if (rose(a.end2, b.end2)) ++n["victory2"];
        if (rose(a.end3, b.end3)) ++n["victory3"];
        if (rose(a.dead, b.dead)) ++n["death"];
        if (rose(a.gameOver, b.gameOver)) ++n["game_over"];
        if (b.lives < a.lives && !b.gameOver) ++n["life_lost"];
        if (rose(a.title, b.title)) ++n["title"];
        if (rose(a.paused, b.paused)) ++n["pause"];
        if (rose(b.paused, a.paused)) ++n["resume"];
        if (what == kKey && b.nuts == a.nuts - 1) ++n["throw"];
        if (what != kPlay) return;
        // The level read-out goes up by one when a level is finished, and
        // when the six-pack is touched on the boss level.
        const bool goal = b.level == a.level + 1 && a.level >= 1 && a.level <= 11;
        if (goal) ++n["goal"];
        if (rose(a.blood, b.blood)) ++n["boss_hit"], ++n["boss_fall"];
        if (rose(a.end1, b.end1)) ++n["sixpack"], ++n["victory1"];
        // Bunnies killed, from the points left once the level bonus and the
        // boss are taken away: 200 a squash, 69 a strike.
        double points = b.score - a.score - (goal ? a.level * 1000 : 0) - (rose(a.blood, b.blood) ? kBossPoints : 0);
        int squashed = 0;
        while (points > 0 && std::fmod(points, kStrikePoints) != 0) points -= kSquashPoints, ++squashed;
        EXPECT_GE(points, 0) << "points no kill explains";
        n["squash"] += squashed;
        n["strike"] += static_cast<int>(points / kStrikePoints);
    };
    n["title"] = 1;  // the title card of start-up
    Runner r(d, out, "replay");
    for (const ParsedLine& line : lines) {
        Seen before = Seen::Of(d.game());
        if (line.command && line.command->op == Op::Wait) {
            ParsedLine piece = line;
            for (std::int64_t left = line.command->ms; left > 0; left -= 10) {
                piece.command->ms = std::min<std::int64_t>(10, left);
                r.run(piece);
                const Seen after = Seen::Of(d.game());
                step(before, after, kPlay);
                before = after;
            }
            continue;
        }
        if (line.command && line.command->op == Op::Next) ++n["next"];
        if (line.command && line.command->op == Op::Key) {
            const auto key = line.command->key;
            if ((key == 32 || key == 13) && before.nextFocused) ++n["next"];
            if (key == 32 && before.playing && !before.nextFocused && before.nuts <= 0) ++n["throw_refused"];
        }
        r.run(line);
        // What a script sets by hand is no event of play.
        if (line.command && line.command->op != Op::Set)
            step(before, Seen::Of(d.game()), line.command->op == Op::Key ? kKey : kOther);
    }
    EXPECT_EQ(r.result().failed, 0);
    return n;
}

// Bad luck, which no replay has: a pause, a throw with no nuts left, and
// every life given up until the game is over.
const char* const kBadLuck = R"(next
next
key p
wait 400
key esc
wait 100
set txtnuts.Text "0"
key space
key 0
menu mnuDie
ticks 60
next
menu mnuDie
ticks 60
next
menu mnuDie
ticks 60
next
menu mnuDie
ticks 60
next
menu mnuDie
ticks 60
expect gameover.Visible True
next
)";

TEST(Cues, AgreeWithWhatHappenedInEveryReplay) {
    // Cues that follow from the rules, not from what can be seen on screen.
    const std::set<std::string> unseen = {"jump", "switch"};
    std::vector<std::pair<fs::path, std::string>> plays;
    for (const auto& path : Scripts("replays")) plays.emplace_back(path, Text(path));
    plays.emplace_back("bad luck", kBadLuck);
    for (const auto& [path, text] : plays) {
        SCOPED_TRACE(path.string());
        const auto lines = ParseScript(text);
        HeadlessDriver d(true);
        std::ostringstream out;
        std::map<std::string, int> expected = Expected(lines, d, out);
        ASSERT_TRUE(out.str().empty()) << out.str();

        std::map<std::string, int> got;
        for (const std::string& c : d.cues()) ++got[c];
        for (std::string_view name : cue::kAll) {
            const std::string c(name);
            if (unseen.count(c)) continue;
            EXPECT_EQ(got[c], expected[c]) << c;
        }
        // Nothing but the game's own cues.
        for (const auto& [c, count] : got)
            EXPECT_NE(std::find(cue::kAll.begin(), cue::kAll.end(), c), cue::kAll.end()) << c;

        // Splitting the waits changed nothing in the game.
        HeadlessDriver whole;
        Runner r(whole, out, path.string());
        r.runAll(lines);
        EXPECT_EQ(StateHash(whole.game()), StateHash(d.game()));

        if (path.filename() == "whole_game.bsk") {
            // The whole game: eleven levels and the boss, the ending, back
            // to the title card, with every life kept.
            const std::map<std::string, int> fixed = {
                {"goal", 11},    {"boss_hit", 1}, {"boss_fall", 1}, {"sixpack", 1},   {"victory1", 1}, {"victory2", 1},
                {"victory3", 1}, {"title", 2},    {"game_over", 0}, {"life_lost", 0}, {"death", 0}};
            for (const auto& [c, count] : fixed) EXPECT_EQ(got[c], count) << c;
            EXPECT_GT(got["squash"] + got["strike"], 10) << "bunnies were killed on the way";
            EXPECT_GT(got["jump"], 0);
            EXPECT_GT(got["switch"], 0);
        }
        if (path == "bad luck") {
            const std::map<std::string, int> fixed = {{"pause", 1}, {"resume", 1},    {"throw_refused", 1},
                                                      {"death", 5}, {"life_lost", 4}, {"game_over", 1},
                                                      {"title", 2}, {"throw", 0}};
            for (const auto& [c, count] : fixed) EXPECT_EQ(got[c], count) << c;
        }
    }
}

}  // namespace
