// The recorder: every game played in the window, written as it goes as a
// replay in the script format (script/script.h), so that brisko-script, or
// `brisko FILE.bsk`, plays it again exactly.
//
// What it writes, from start-up:
//   format brisko-replay 1
//   wait MS      the game clock moved on MS with every tick on time
//   stall MS     the window caught up MS at once: each late timer fired once
//   key C / next / menu NAME   the player's inputs, in the order the game got them
//   expect txtLevel.Text / txtScore.Text / txtlives.Text, expect hash
//                after every change of level or lives, and at the end
// The lines are written to the file, whole, at each of those checks and at
// the end, so a program that is killed leaves a replay that plays up to its
// last check.
//
// The window tells it every move of the game clock before it happens
// (clockMoves), every input the game takes as it takes it (input), and when
// an entry into the game is over (entered). Writing never stops the game: a
// file that cannot be written is reported once on standard error and
// dropped.
#pragma once

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "game/frmBrisko.h"
#include "shell/session.h"

namespace brisko::desktop {

using PlayerInput = shell::PlayerInput;

class Recorder : public shell::SessionWatcher {
  public:
    explicit Recorder(const brisko::frmBrisko& game);
    ~Recorder() override;
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // Writes to `path` as well (created or emptied). False, with a line on
    // standard error, when it cannot be opened.
    bool addFile(const std::string& path);
    // The files being written to.
    std::vector<std::string> files() const;

    // The game clock is about to move to `to`: every tick on time
    // (`catchUp` false), or each late timer once (forms::Clock::catchUpTo).
    void clockMoves(bool catchUp, std::int64_t to) override;
    // An input reaches the game now. A key goes where the window sent it:
    // when the ticks before it moved the focus, so that a script's `key`
    // would go elsewhere, it is written as the call of its handler.
    void input(const PlayerInput& in) override;
    // A level reached in an earlier run is offered in Jump to Level from the
    // start (the menu item `name`, "mnuLevel(3)", enabled).
    void levelOffered(const std::string& name) override;
    // An entry into the game is over: checks after a change of level or lives.
    void entered() override;
    // The end of play: the time since the last input, the checks, a flush.
    // Nothing is written after it.
    void finish();

    // Where recorded games are kept: the user's data folder
    // ($XDG_DATA_HOME/brisko/replays, ~/.local/share/brisko/replays).
    static QString folder();
    // A new file in `dir` named by the date and time, "2026-12-13_18-45-22.bsk"
    // (with "-2", "-3", ... when that name is taken).
    static QString newFileName(const QString& dir, const QDateTime& when);
    // Removes the oldest recorded games in `dir` (files named as above) so
    // that `keep` are left.
    static void prune(const QString& dir, int keep);
    static constexpr int kKept = 20;

  private:
    struct Out {
        std::string path;
        std::ofstream stream;
        bool failed = false;
    };
    void line(const std::string& text);
    void writePending();
    void checks();
    void flush();

    const brisko::frmBrisko& game_;
    std::vector<std::unique_ptr<Out>> outs_;
    std::string buffer_;  // lines since the last flush
    std::int64_t pendingWait_ = 0;
    std::string lastLevel_, lastLives_;
    bool finished_ = false;
};

}  // namespace brisko::desktop
