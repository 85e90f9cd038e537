// The recorder: the desktop keeps every game played in the window as a file
// (shell/recording.h says what a recording holds and when it is handed
// over).
//
// At each check and at the end the whole text so far is written anew,
// atomically (files::WriteFile: a new file beside it, flushed, renamed over
// it), so a program that is killed, or a disk that fills, leaves the file as
// it was at its last check: a replay that plays up to there, never half a
// line and never an empty file. The writing is done on a thread of its own,
// so that neither the start nor play waits for the disk; the end waits for
// it. A file that cannot be written is reported once on standard error and
// dropped; play goes on.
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
#include "shell/recording.h"

namespace brisko::desktop {

using PlayerInput = shell::PlayerInput;

class Recorder : public shell::Recording {
  public:
    // How a file is written: files::WriteFile, or a test's own (called on
    // the recorder's writing thread but for the first write, in addFile).
    using Writer =
        std::function<brisko::files::WriteResult(const std::string& path, std::string_view text, bool durable)>;

    explicit Recorder(const brisko::frmBrisko& game, Writer writer = brisko::files::WriteFile);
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

    // Keeps each game played in a file of its own, named by `newFile` (a
    // path, or "" for none) when the game is first played: at the first
    // input during play in a level, so a launch where nobody played leaves
    // no file. A new game (File > New, or NEXT after a game over) closes the
    // game's file with its checks and waits for the next game to be played.
    // Each file holds the session from start-up (a replay starts there) and
    // plays back to the end of its own game. `added` hears of each file.
    using NewFile = std::function<std::string()>;
    void keepGames(NewFile newFile, std::function<void(const std::string&)> added = {});

    void input(const PlayerInput& in) override;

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

    const brisko::frmBrisko& game_;
    Writer writer_;
    std::unique_ptr<Disk> disk_;
    NewFile newFile_;
    std::function<void(const std::string&)> added_;
    std::string gameFile_;  // the game being played's file, "" while none
};

}  // namespace brisko::desktop
