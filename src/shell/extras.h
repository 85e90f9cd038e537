// The player's extras around a session, the same on every face: the rewind
// held down, the game kept when the player leaves and continued at the next
// start, the level timer with its best times, the ghost of the best run and
// the best scores. The engines are rewind.h, keep.h, timetrial.h, ghost.h
// and scores.h; this is the rules that join them to a session and to what
// the face keeps, so a face only forwards its events, keeps texts and draws.
//
// What is kept is named texts the face stores (desktop: files in the
// settings' folder, written atomically; browser: local storage):
//   continue.bsk     the game kept when the player left (keep.h)
//   times.txt        the best times (timetrial.h)
//   scores.txt       the best scores (scores.h)
//   ghost-N.bsk      the recorded game of level N's best time, for its ghost
// A text that cannot be read is reported once and put aside; nothing read
// from it is trusted.
//
// The rewind: a key of the rewind action held down (Session::onRewindKey)
// during play holds the game clock and steps the game back kRewindSpeed
// times as fast as wall time passes, every kRewindFrameMs, through the
// history kept (History::kSpanMs); let go, the game plays on from there.
// View > Rewind off, the key does nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "forms/forms.h"
#include "shell/clockpolicy.h"
#include "shell/ghost.h"
#include "shell/recording.h"
#include "shell/rewind.h"
#include "shell/scores.h"
#include "shell/session.h"
#include "shell/settings.h"
#include "shell/timetrial.h"

namespace brisko::shell {

// Where a face keeps the extras' texts, by name.
struct Keeper {
    // The text kept under `name`; nothing when there is none. A text the
    // face cannot read (too large, not a regular file) is an error: `why`.
    std::function<std::optional<std::string>(const std::string& name, std::string* why)> read;
    // Keeps `text` under `name` whole (the previous text or the new one,
    // never a broken one); the error, empty when kept.
    std::function<std::string(const std::string& name, const std::string& text)> write;
    std::function<void(const std::string& name)> remove;
    // Keeps the text aside where nothing reads it (FILE.bad): true when
    // nothing is left under `name` (moved aside, or there was none).
    std::function<bool(const std::string& name)> putAside;
};

// A keeper of texts as files in `folder` (the settings' folder): bounded
// reads of regular files only, atomic writes never through a link, a text
// put aside as NAME.bad (files/files.h).
Keeper FolderKeeper(const std::string& folder);

// A line the face draws in a place of its own: text, and where, in twips of
// the scene.
struct FaceLine {
    std::string text;
    forms::Rect place;
};

class Extras : private SessionWatcher {
  public:
    static constexpr const char* kKeptName = "continue.bsk";
    static constexpr const char* kTimesName = "times.txt";
    static constexpr const char* kScoresName = "scores.txt";
    static std::string GhostName(int level) { return "ghost-" + std::to_string(level) + ".bsk"; }

    static constexpr int kRewindSpeed = 2;
    static constexpr std::int64_t kRewindFrameMs = 33;
    // How long a new best shows, in wall time.
    static constexpr std::int64_t kNewsMs = 4000;

    // Watches `session` from now on (before its start-up, so the recording
    // and the rewind begin with it). `today` gives the date a best score
    // is kept with; `report` hears each message for the player, one line.
    Extras(Session& session, Keeper keeper, std::function<std::string()> today,
           std::function<void(const std::string&)> report);
    ~Extras();
    Extras(const Extras&) = delete;
    Extras& operator=(const Extras&) = delete;

    // Keeps in `keeper` from now on, and reads what it holds (before the
    // player's first input).
    void keepIn(Keeper keeper);

    // The settings that are the extras' (rewind, levelTimer, ghost).
    void applySettings(const SettingValues& values);

    // The levels reached in earlier runs: offered at once, or, while a kept
    // game waits to be continued, just before the player's first input (a
    // kept game brings its own).
    void offerLevels(const std::set<int>& levels);

    // ---- The clock: the face calls these in place of the session's -----------

    bool wake(const std::function<bool()>& repaint);
    std::optional<ClockPolicy::Wake> plan(const std::function<bool()>& covered);
    bool rewinding() const { return rewinding_; }
    // The rewind key went down or came up (Session::onRewindKey does it).
    void holdRewind(bool held);

    // ---- Continue ------------------------------------------------------------

    // A kept game waits, and nothing has reached this game yet.
    bool canContinue() const;
    // Brings the kept game back: nothing when it is back; otherwise the one
    // message, and the kept text is put aside.
    std::optional<std::string> continueGame();
    // The player leaves (the window closes, the page goes): a game under
    // way is kept, one that is over is forgotten. The player may come back
    // (a page hidden, shown again): each leaving keeps the game as it is then.
    // When the game itself ends the program (File > Exit), it is kept as it
    // stood before that choice, once, without the face asking.
    void leaving();
    // The title card's line while a kept game waits, and where it shows.
    std::optional<FaceLine> continueLine() const;

    // ---- What the face draws beside the game ------------------------------------

    // The level timer (View > Level Timer): the level's time beside the
    // read-outs, while a game is under way.
    std::optional<FaceLine> timerLine() const;
    // A new best, for kNewsMs.
    std::optional<FaceLine> newsLine() const;
    // Brisko of the best run, while the ghost races the player.
    std::optional<GhostBrisko> ghost() const;
    // Grows whenever anything above changes.
    std::uint64_t version() const { return version_; }

    const BestTimes& bestTimes() const { return times_; }
    const BestScores& bestScores() const { return scores_; }
    // The best scores as the Information box shows them, one line each.
    std::string scoresText() const;

    const Rewind& rewind() const { return *rewind_; }
    const LevelTimer& timer() const { return *timer_; }

  private:
    // Heard after the recording, the rewind and the level timer: the ghost
    // follows, the timer's text is looked at.
    void clockMoves(bool, std::int64_t) override {}
    void input(const PlayerInput&) override {}
    void levelOffered(const std::string&) override {}
    void entered() override;
    void rewound(std::int64_t at) override;

    void load();
    template <class T>
    T readTable(const char* name);
    // Keeps a text; a failure is said once for each kind of text, and the
    // game goes on. False when it was not kept.
    bool keep(const std::string& name, const std::string& text);
    void keepGame(const std::string& text);
    void sayNotKept(const std::string& name, const std::string& error, const std::string& consequence);
    void levelDone(const LevelTime& t);
    void gameEnded(const GameEnd& e);
    void gameWon(std::int64_t ms);
    void checked(const std::string& text);
    void stepRewind();
    void followGhost();
    void tell(std::string news);
    void touch() { ++version_; }
    void lookAtTimer();
    std::int64_t wall() const { return session_.clock().wallTime(); }

    Session& session_;
    Keeper keeper_;
    std::function<std::string()> today_;
    std::function<void(const std::string&)> report_;
    // The game as played, for a kept game and the ghosts' runs.
    std::unique_ptr<Recording> recording_;
    std::unique_ptr<Rewind> rewind_;
    std::unique_ptr<LevelTimer> timer_;
    BestTimes times_;
    BestScores scores_;
    std::string kept_;                 // the kept game's text, while it waits
    std::set<int> pendingGhosts_;      // levels whose new best run is still to be kept
    std::map<int, std::unique_ptr<Ghost>> ghosts_;  // by level; null: none to be had
    std::optional<int> ghostLevel_;
    bool rewindOn_ = true, timerOn_ = false, ghostOn_ = false;
    bool rewinding_ = false;
    bool quiet_ = false;  // a kept game being brought back: nothing is news
    std::int64_t rewindWall_ = 0;
    std::string news_;
    std::int64_t newsUntil_ = 0;
    std::string shownTimer_;
    std::uint64_t version_ = 0;
    std::set<std::string> notKeptSaid_;  // the kinds of text whose failure was said
    bool leftForGood_ = false;            // the game ended the program and was kept
    bool continueShown_ = false;
};

}  // namespace brisko::shell
