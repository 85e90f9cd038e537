/*
 * Turns a kept game into text and brings such text back into a session. BringBack checks the text
 * as a replay and plays it on a separate headless game to learn the end state and which lines to
 * leave out. It then replays the text into the session quietly and compares hashes, restoring
 * start-up on any mismatch.
 */
#include "shell/keep.h"

#include <algorithm>
#include <vector>

#include "forms/headless_host.h"
#include "game/readout.h"
#include "game/state_dump.h"
#include "script/script.h"
#include "shell/recorded.h"
#include "shell/snapshot.h"

namespace brisko::shell {

std::string KeptGame::text() const {
    std::string out = replay;
    // Puts the hash line on a line of its own even when the replay lacks a final newline.
    if (!out.empty() && out.back() != '\n') out += '\n';
    return out + "# kept when the player left\nexpect hash " + script::HashText(hash) + "\n";
}

bool GameUnderWay(const frmBrisko& game) {
    // A level text that does not read strictly as a number, or one outside 1 to 12, counts as no
    // game under way.
    const auto level = ReadStrict(game.txtLevel.Text);
    return !game.pictitle.Visible && !game.gameover.Visible && level && *level >= 1 && *level <= 12;
}

std::optional<std::string> BringBack(Session& session, const std::string& kept) {
    const auto refuse = [](const std::string& why) {
        return "The game kept from last time could not be brought back (" + why + "); a new game starts.";
    };
    if (!session.started() || !session.untouched() || session.inEntry() || session.quit())
        return refuse("a game had already begun");

    // Read a line at a time, as it plays: only the text is held.
    script::Command last;
    if (const std::string why = CheckRecorded(kept, &last); !why.empty())
        return refuse("it is not a recorded game: " + why);
    if (last.op != script::Op::Expect || last.target != script::TargetKind::Hash)
        return refuse("it does not end with the state it was kept in");

    // Played first on a game of its own, every check held. The File > Exit
    // the player left by is no part of the game kept.
    script::HeadlessDriver check;
    // These are taken before the check plays, so the session's game can be reset to this exact
    // start-up.
    const Snapshot startUp(check.game());
    const std::uint64_t startHash = StateHash(check.game());
    std::vector<int> left;
    if (const int line = FirstLineNotHeld(check, kept, &left))
        return refuse("it does not lead where it says, line " + std::to_string(line));
    const std::uint64_t hash = StateHash(check.game());

    bool held = false;
    session.quietly([&] {
        frmBrisko& game = session.game();
        // The start-up it was played from: the clock may have moved on a
        // millisecond since.
        if (StateHash(game) != startHash) {
            startUp.restore(game);
            session.rewound(0);
        }
        script::LineReader reader(kept);
        script::ParsedLine l;
        while (reader.next(l)) {
            // Lines the check listed in left are skipped here too, so both games play the same
            // lines.
            if (std::find(left.begin(), left.end(), l.line) != left.end()) continue;
            const LineEffect e = EffectOf(game, *l.command);
            switch (e.kind) {
                case LineEffect::Kind::Nothing:
                    break;
                case LineEffect::Kind::Clock:
                case LineEffect::Kind::CatchUp:
                    // Each wait becomes a clock target counted from now, so a 40 ms wait at 1000
                    // plays the clock to 1040.
                    session.playClock(e.kind == LineEffect::Kind::CatchUp, game.clock.now() + e.ms);
                    break;
                case LineEffect::Kind::Input:
                    session.playInput(e.input);
                    break;
                case LineEffect::Kind::Offer:
                    session.playOffer(e.menu);
                    break;
            }
        }
        held = StateHash(game) == hash;
        // A different end state puts the game back to start-up and tells the watchers of a rewind
        // to 0, so no half-restored game remains.
        if (!held) {
            startUp.restore(game);
            session.rewound(0);
        }
    });
    if (!held) return refuse("it went another way when played again");
    return std::nullopt;
}

}  // namespace brisko::shell
