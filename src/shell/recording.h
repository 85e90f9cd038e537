// The recording: the game as it is played, written as a replay in the script
// format (script/script.h), so that brisko-script, or `brisko FILE.bsk`,
// plays it again exactly. The same on every face; where it is kept (files on
// the desktop) is the face's business.
//
// What it writes, from start-up:
//   format brisko-replay 1
//   wait MS      the game clock moved on MS with every tick on time
//   stall MS     the face caught up MS at once: each late timer fired once
//   key C / next / menu NAME   the player's inputs, in the order the game got them
//   set mnuLevel(N).Enabled True   a level reached in an earlier run, offered
//   expect txtLevel.Text / txtScore.Text / txtlives.Text, expect hash
//                after every change of level or lives, and at the end
// At each of those checks and at the end the whole text so far goes to the
// face (`onCheck`), which keeps it: a text that plays up to its last check.
//
// A recording keeps to the bounds of a script file (script/script.h): when
// the next line would pass kLargestScriptBytes, or the game time
// kLongestPlayMs, the recording ends there with its checks, as at the end of
// play, and says so once; the game goes on unrecorded.
//
// The session tells it every move of the game clock before it happens,
// every input the game takes as it takes it, and when an entry into the game
// is over. A rewind takes the game back to an earlier moment: the recording
// forgets what came after it, so it always holds the timeline actually
// played, and a replay of it ends where the game ends.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/frmBrisko.h"
#include "shell/session.h"

namespace brisko::shell {

class Recording : public SessionWatcher {
  public:
    // Called at every check and at the end with the whole text so far;
    // `last` at the end.
    using Checked = std::function<void(const std::string& text, bool last)>;
    // Where the recording says it ends early (one line each).
    using Report = std::function<void(const std::string& line)>;

    explicit Recording(const brisko::frmBrisko& game);
    ~Recording() override;
    Recording(const Recording&) = delete;
    Recording& operator=(const Recording&) = delete;

    void onCheck(Checked checked) { checked_ = std::move(checked); }
    void onReport(Report report) { report_ = std::move(report); }

    // The text up to the last check.
    const std::string& text() const { return text_; }
    // The text of everything played so far, the time since the last input
    // included, without ending the recording (a game kept as the player
    // leaves, who may yet come back to it). `withoutLastInput`: when the
    // last line is an input nothing has followed, it is left out (the File
    // > Exit that ended the program is no part of the game kept).
    std::string soFar(bool withoutLastInput = false) const;
    bool finished() const { return finished_; }

    void clockMoves(bool catchUp, std::int64_t to) override;
    // A key goes where the face sent it: when the ticks before it moved the
    // focus, so that a script's `key` would go elsewhere, it is written as
    // the call of its handler. A key the game has no use for is left out.
    void input(const PlayerInput& in) override;
    void levelOffered(const std::string& name) override;
    // Checks after a change of level or lives.
    void entered() override;
    void rewound(std::int64_t at) override;
    // Checks now, and hands the text over: a text that plays to this moment
    // and checks the game there (a face closing one game's file).
    void checkNow();
    // The end of play: the time since the last input, the checks, the text
    // handed over. Nothing is written after it.
    void finish();

  private:
    // One line and the game time it covers (from `start` to `end`: a wait
    // or a stall moves the clock, anything else is a moment).
    // Small, as a long game holds a million of them: a recording stays
    // within a replay's bounds (8 MB, 12 hours), which these fit.
    struct Line {
        std::uint32_t offset;  // where it begins in text_ + buffer_
        std::int32_t start, end;
        bool stall;
    };
    // Adds a line, unless it would pass the bounds of a replay: then the
    // recording ends (false).
    bool line(const std::string& text, std::int64_t start, std::int64_t end, bool stall = false);
    bool writePending();
    void checks();
    void flush(bool last);
    void endAtBound(const std::string& why);
    std::size_t length() const { return text_.size() + buffer_.size(); }

    const brisko::frmBrisko& game_;
    Checked checked_;
    Report report_;
    std::string text_;    // every line up to the last check
    std::string buffer_;  // lines since the last check
    std::deque<Line> lines_;  // no copy of them all as it grows
    std::int64_t pendingWait_ = 0;
    // The last line, when it is an input nothing has followed.
    std::optional<std::size_t> lastInput_;
    std::int64_t played_ = 0;  // game time in the waits and stalls written
    std::string lastLevel_, lastLives_;
    bool finished_ = false;
    bool ending_ = false;  // writing the last checks, inside the room kept for them
};

}  // namespace brisko::shell
