// What the rewind, continue and time-trial tests share: the repository's
// replays, and a face that plays script lines into a session through the
// calls a real face makes, with the wall clock in the test's hand.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "forms/headless_host.h"
#include "game/state_dump.h"
#include "script/script.h"
#include "shell/session.h"

namespace brisko::shell::testing {

inline std::string SourceText(const std::string& path) {
    std::ifstream in(std::string(BRISKO_SOURCE_DIR) + "/" + path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The whole-game replay's lines (inputs, waits and checks).
inline const std::vector<script::ParsedLine>& WholeGame() {
    static const std::vector<script::ParsedLine> lines = script::ParseScript(SourceText("replays/whole_game.bsk"));
    return lines;
}

// The text of a recorded game of lines [0, end) of `lines`.
inline std::string ReplayText(const std::vector<script::ParsedLine>& lines, std::size_t end,
                              const std::string& source = "replays/whole_game.bsk") {
    std::istringstream in(SourceText(source));
    std::string out = std::string("format ") + script::kReplayFormat + " " + std::to_string(script::kReplayVersion) + "\n";
    std::string l;
    int n = 0;
    const int last = end == 0 ? 0 : lines[end - 1].line;
    while (std::getline(in, l) && ++n <= last) out += l + "\n";
    return out;
}

// The state hash a headless game ends in after a script's text.
inline std::uint64_t HashAfter(const std::string& text) {
    script::HeadlessDriver d;
    std::ostringstream out;
    script::Runner r(d, out, "test");
    r.runAll(script::ParseScript(text));
    EXPECT_EQ(r.result().failed, 0) << out.str();
    return StateHash(d.game());
}

// A face: a session on a headless window system, started, its wall clock
// in the test's hand. It wakes the session at every due tick, as a face
// that keeps up does, so every tick comes on time.
struct Face {
    forms::HeadlessHost host{true};
    Session session{host};
    std::int64_t wall = 0;
    // Called after every entry the face makes (a tick, a key).
    std::function<void()> afterEach;

    Face() {
        session.clock().setWallClock([this] { return wall; });
        session.start();
    }
    frmBrisko& game() { return session.game(); }
    std::int64_t now() { return session.game().clock.now(); }

    // `ms` of game time pass. Wall time runs on from the game clock after a
    // rewind, so the face moves its wall clock by game time.
    void wait(std::int64_t ms) {
        const std::int64_t target = now() + ms;
        for (;;) {
            const std::int64_t due = session.game().clock.nextDue(), before = now();
            if (due < 0 || due >= target) break;
            wall += due - before;
            session.wake({});
            if (afterEach) afterEach();
            if (now() == before) return;  // time stands still
        }
        wall += target - now();
        session.wake({});
        if (afterEach) afterEach();
    }
    void key(std::int16_t code) {
        session.pressKey(1, code, false);
        session.releaseKey(1, false);
        if (afterEach) afterEach();
    }
    void next() {
        session.mouseDown(&session.game().cmdgo);
        session.mouseUp(&session.game().cmdgo);
        if (afterEach) afterEach();
    }
    // One line of a script, as a player at the keys would play it; checks
    // are left to the caller.
    void play(const script::ParsedLine& l) {
        ASSERT_TRUE(l.command) << "line " << l.line << ": " << l.error;
        const script::Command& c = *l.command;
        switch (c.op) {
            case script::Op::Wait:
                wait(c.ms);
                return;
            case script::Op::Key:
                key(c.key);
                return;
            case script::Op::Next:
                next();
                return;
            case script::Op::Menu:
                session.chooseMenu(c.name);
                if (afterEach) afterEach();
                return;
            default:
                return;
        }
    }
    void play(const std::vector<script::ParsedLine>& lines, std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to && i < lines.size(); ++i) play(lines[i]);
    }
};

// The index of the first line of `lines` that is at or after source line
// `n` (a line number of the file).
inline std::size_t LineIndex(const std::vector<script::ParsedLine>& lines, int n) {
    std::size_t i = 0;
    while (i < lines.size() && lines[i].line < n) ++i;
    return i;
}

// The index of the line that starts level `level` of the whole game (its
// NEXT), found by its comment: "# Level N" follows that NEXT.
inline std::size_t LevelStart(int level) {
    std::istringstream in(SourceText("replays/whole_game.bsk"));
    std::string l;
    int n = 0;
    const std::string mark = "# Level " + std::to_string(level);
    while (std::getline(in, l)) {
        ++n;
        if (l.rfind(mark, 0) == 0 && (l.size() == mark.size() || l[mark.size()] == ':'))
            return LineIndex(WholeGame(), n) - 1;  // the NEXT just before
    }
    ADD_FAILURE() << "no level " << level << " in the whole game";
    return 0;
}

}  // namespace brisko::shell::testing
