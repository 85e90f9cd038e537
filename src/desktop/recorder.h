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
// At each of those checks and at the end the whole text so far is written
// anew, atomically (files::WriteFile: a new file beside it, flushed, renamed
// over it), so a program that is killed, or a disk that fills, leaves the
// file as it was at its last check: a replay that plays up to there, never
// half a line and never an empty file. The writing is done on a thread of
// its own, so that neither the start nor play waits for the disk; the end
// waits for it.
//
// A recording keeps to the bounds of a script file (script/script.h): when
// the next line would pass kLargestScriptBytes, or the game time
// kLongestPlayMs, the recording ends there with its checks, as at the end of
// play, and says so once; the game goes on unrecorded.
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
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/frmBrisko.h"
#include "files/files.h"
#include "shell/session.h"

namespace brisko::desktop {

using PlayerInput = shell::PlayerInput;

class Recorder : public shell::SessionWatcher {
  public:
    // How a file is written: files::WriteFile, or a test's own (called on
    // the recorder's writing thread but for the first write, in addFile).
    using Writer = std::function<files::WriteResult(const std::string& path, std::string_view text, bool durable)>;

    explicit Recorder(const brisko::frmBrisko& game, Writer writer = files::WriteFile);
    ~Recorder() override;
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // Writes to `path` as well (created, or replaced), at once with what is
    // recorded so far. False, with a line on standard error, when it cannot
    // be written or is no place for a file (a symbolic link, a folder, a
    // FIFO, a device: files::CheckWritable). With `why`, the reason goes
    // there instead.
    bool addFile(const std::string& path, std::string* why = nullptr);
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
    // The end of play: the time since the last input, the checks, and the
    // file written; waits until it is on disk. Nothing is written after it.
    void finish();
    // Waits until everything checked so far is on disk (or has failed).
    void sync();

    // Where recorded games are kept: the user's data folder
    // ($XDG_DATA_HOME/brisko/replays, ~/.local/share/brisko/replays).
    static QString folder();
    // A new file in `dir` named by the date and time, "2026-12-13_18-45-22.bsk"
    // (with "-2", "-3", ... when that name is taken).
    static QString newFileName(const QString& dir, const QDateTime& when);
    // Removes the oldest recorded games in `dir` (regular files named as
    // above; the oldest by the time each was last written, then by name) so
    // that `keep` are left. `current`, the game being recorded, always stays.
    static void prune(const QString& dir, int keep, const QString& current = {});
    static constexpr int kKept = 20;

  private:
    struct Out {
        std::string path;
        bool failed = false;
    };
    // The writing thread and what it shares with the game's.
    struct Disk;
    // Adds a line, unless it would pass the bounds of a replay: then the
    // recording ends (false).
    bool line(const std::string& text);
    bool writePending();
    void checks();
    void flush();
    // The recording ends before a bound is passed, and says so once.
    void endAtBound(const std::string& why);

    const brisko::frmBrisko& game_;
    Writer writer_;
    std::unique_ptr<Disk> disk_;
    std::string text_;    // every line up to the last check: what the files hold
    std::string buffer_;  // lines since the last check
    std::int64_t pendingWait_ = 0;
    std::int64_t played_ = 0;  // game time in the waits and stalls of text_ and buffer_
    std::string lastLevel_, lastLives_;
    bool finished_ = false;
    bool ending_ = false;  // writing the last checks, inside the reserve
};

}  // namespace brisko::desktop
