/*
 * Keeps a game window's level and game times in play, writes them as text and keeps the best
 * times. A LevelClock is looked at after each thing that reached the game. It compares whether
 * Brisko is in play now with whether he was, starts or stops the running stretch, and leaves what
 * it saw in its news. LevelTimer, a session watcher, has the clock look at each thing the session
 * tells of. After each change it stores a copy of the clock, so that a rewind can put back the
 * copy in force at that time, and it passes the news to its callbacks. BestTimes keeps the best
 * time of each level and of the game and writes and reads them as a small text table.
 */
#include "shell/timetrial.h"

#include <algorithm>

#include "game/readout.h"
#include "shell/rewind.h"
#include "shell/tabletext.h"

namespace brisko::shell {

namespace {

// Brisko in play: his timer runs and the title card is down (after File >
// New the game's timers run on behind the title card).
bool InPlay(const frmBrisko& g) { return g.tmrmove.Enabled() && !g.pictitle.Visible; }

// The level read-out's text read as a number, with 0 given as the value to fall back on.
int LevelOf(const frmBrisko& g) { return ToInt16(ReadStrictOr(g.txtLevel.Text, 0)); }

// Bits kFirstLevel to kLastLevel set: with 1 and 12, (1 << 13) - 1 = 0x1FFF, less bit 0, is
// 0x1FFE.
constexpr std::uint32_t kEveryLevel = ((1u << (kLastLevel + 1)) - 1) & ~((1u << kFirstLevel) - 1);

}  // namespace

// ---- LevelClock ------------------------------------------------------------------

void LevelClock::look(const frmBrisko& g, bool afterMove) {
    // Cleared on every look, so the news holds only what this look saw.
    news_ = {};
    const std::int64_t now = g.clock.now();
    const bool inPlay = InPlay(g);
    if (s_.running && !inPlay) {
        // Stopped by a tick (the goal, a life lost) or by an input (a pause,
        // a new game, a level chosen).
        const std::int64_t at =
            afterMove ? std::clamp(g.tmrmove.due() - g.tmrmove.Interval(), s_.lastLook, now) : now;
        stop(g, at, afterMove);
    } else if (!s_.running && inPlay) {
        // Play going on after a pause keeps the paused attempt and its time; only with no attempt
        // under way does a new one start from 0.
        if (!s_.attempt) {
            s_.attempt = true;
            s_.level = LevelOf(g);
            s_.attemptMs = 0;
            s_.attemptStart = now;
            // The first attempt of a game starts the game: its time, its cleared levels, its
            // finished list and its whole time all begin afresh.
            if (!s_.game) {
                s_.game = true;
                s_.gameMs = 0;
                s_.cleared = 0;
                finished_.clear();
                whole_.reset();
            }
        }
        s_.running = true;
        s_.since = now;
        changed(now);
    } else if (!s_.running && s_.attempt && (g.pictitle.Visible || !g.lblPause.Visible)) {
        // A paused attempt given up: a new game, a level chosen.
        s_.attempt = false;
        changed(now);
    }
    // The title card back with play stopped ends the game's count. Only endGame tells of a game
    // ended, so this tells nothing.
    if (s_.game && !s_.running && g.pictitle.Visible) {
        s_.game = false;
        changed(now);
    }
    // The lower bound for the next stop's tick time.
    s_.lastLook = now;
}

void LevelClock::changed(std::int64_t at) {
    changedAt_ = at;
    ++changes_;
}

void LevelClock::stop(const frmBrisko& g, std::int64_t at, bool afterMove) {
    // The running stretch counts toward both the attempt and the whole game.
    const std::int64_t ran = at - s_.since;
    s_.attemptMs += ran;
    s_.gameMs += ran;
    s_.running = false;
    changed(at);
    // The goal is reached when a move leaves the level read-out one above the attempt's level, as
    // from 3 to 4.
    if (afterMove && LevelOf(g) == s_.level + 1) {
        const LevelTime t{s_.level, s_.attemptMs};
        finished_.push_back(t);
        news_.levelDone = t;
        // The range check keeps the shift within the 32 bits of cleared.
        if (s_.level >= kFirstLevel && s_.level <= kLastLevel) s_.cleared |= 1u << s_.level;
        s_.attempt = false;
        if (s_.level == kLastLevel) {
            // A game reached by Jump to Level misses some bits, so it ends as won without a
            // whole-game time.
            if ((s_.cleared & kEveryLevel) == kEveryLevel) {
                whole_ = s_.gameMs;
                news_.gameWon = s_.gameMs;
            }
            endGame(g, kLastLevel, true);
        }
    } else if (g.lblPause.Visible && !g.pictitle.Visible) {
        // Paused: the attempt goes on when play does.
    } else {
        s_.attempt = false;
        // Neither goal nor pause: the attempt is over. The game ends only when the game-over
        // picture shows; otherwise a life was lost and play goes on.
        if (g.gameover.Visible) endGame(g, s_.level, false);
    }
}

void LevelClock::endGame(const frmBrisko& g, int level, bool won) {
    // Clearing game makes a second call for the same game tell nothing.
    if (!s_.game) return;
    // The score read-out read as a number, 0 given as the fallback.
    news_.gameEnded = GameEnd{ToWide(ReadStrictOr(g.txtScore.Text, 0)), level, s_.gameMs, won};
    s_.game = false;
}

void LevelClock::rewoundTo(std::int64_t at) {
    // Makes the next stop's tick time no earlier than the moment rewound to. The news is cleared
    // so that the copy put back does not tell again what its earlier look saw.
    s_.lastLook = at;
    news_ = {};
}

std::optional<int> LevelClock::level() const {
    if (!s_.attempt) return std::nullopt;
    return s_.level;
}

std::int64_t LevelClock::time(std::int64_t now) const {
    if (!s_.attempt) return 0;
    // The max with 0 keeps the running part from going negative when now is before since.
    return s_.attemptMs + (s_.running ? std::max<std::int64_t>(now - s_.since, 0) : 0);
}

std::int64_t LevelClock::gameTime(std::int64_t now) const {
    if (!s_.game) return 0;
    return s_.gameMs + (s_.running ? std::max<std::int64_t>(now - s_.since, 0) : 0);
}

// ---- LevelTimer ------------------------------------------------------------------

namespace {

// How far back the clock's changes are kept: twice the history a rewind
// goes back through.
constexpr std::int64_t kMarksKeptMs = 2 * History::kSpanMs;

}  // namespace

// Registered for as long as the timer lives, and removed again in its destructor.
LevelTimer::LevelTimer(Session& session) : session_(session) { session_.addWatcher(this); }

LevelTimer::~LevelTimer() { session_.removeWatcher(this); }

std::int64_t LevelTimer::time() const { return clock_.time(session_.game().clock.now()); }

std::int64_t LevelTimer::gameTime() const { return clock_.gameTime(session_.game().clock.now()); }

void LevelTimer::look() {
    // The change counter shows whether this look changed anything.
    const std::uint64_t before = clock_.changes();
    clock_.look(session_.game(), afterMove_);
    if (clock_.changes() != before) {
        // Of several changes at one game time a rewind only ever needs the last.
        if (!marks_.empty() && marks_.back().first == clock_.changedAt())
            marks_.back().second = clock_;
        else
            marks_.emplace_back(clock_.changedAt(), clock_);
        // Marks older than twice the rewind span are dropped, all but the newest of them, since
        // that one is the clock in force at the oldest time a rewind can reach. Example: marks at
        // 0, 5000 and 90000 with old = 80000: keep finds 90000, and only the mark at 0 goes. The
        // search starts at the second mark, so keep - 1 is never before the first.
        const std::int64_t old = clock_.changedAt() - kMarksKeptMs;
        const auto keep = std::find_if(marks_.begin() + 1, marks_.end(), [old](const auto& m) { return m.first >= old; });
        marks_.erase(marks_.begin(), keep - 1);
    }
    // Each callback is called only when it is set and the look saw that event.
    const LevelClock::News news = clock_.news();
    if (news.levelDone && onLevelDone) onLevelDone(*news.levelDone);
    if (news.gameWon && onGameWon) onGameWon(*news.gameWon);
    if (news.gameEnded && onGameEnd) onGameEnd(*news.gameEnded);
}

// Each thing that reaches the game is looked at once it has: at the next
// thing told, or at the end of the entry.
void LevelTimer::clockMoves(bool, std::int64_t to) {
    // A move that does not take the clock forward changes nothing. Otherwise the look sees the
    // outcome of the previous thing, and the flag marks the next look as after a move.
    if (to <= session_.game().clock.now()) return;
    look();
    afterMove_ = true;
}

// Looks at what the previous thing left, then marks the next look as after an input, not a move.
void LevelTimer::input(const PlayerInput&) {
    look();
    afterMove_ = false;
}

void LevelTimer::levelOffered(const std::string&) {
    look();
    afterMove_ = false;
}

void LevelTimer::entered() {
    look();
    afterMove_ = false;
}

void LevelTimer::rewound(std::int64_t at) {
    while (!marks_.empty() && marks_.back().first > at) marks_.pop_back();
    // The clock as it stood after the last change at or before the moment; with no such mark, a
    // fresh clock.
    clock_ = marks_.empty() ? LevelClock() : marks_.back().second;
    clock_.rewoundTo(at);
    afterMove_ = false;
}

// ---- Times as text ------------------------------------------------------------------

std::string TimeText(std::int64_t ms) {
    ms = std::max<std::int64_t>(ms, 0);
    // Example: 3723400 ms gives 1 hour, 2 minutes, 3 seconds and 40 hundredths, so "1:02:03.40";
    // 12350 gives "12.35".
    const std::int64_t hundredths = ms / 10 % 100, seconds = ms / 1000 % 60, minutes = ms / 60000 % 60,
                       hours = ms / 3600000;
    // Pads to two digits, as 5 to "05".
    const auto two = [](std::int64_t n) { return (n < 10 ? "0" : "") + std::to_string(n); };
    std::string out;
    if (hours > 0)
        out = std::to_string(hours) + ":" + two(minutes) + ":" + two(seconds);
    else if (minutes > 0)
        out = std::to_string(minutes) + ":" + two(seconds);
    else
        out = std::to_string(seconds);
    return out + "." + two(hundredths);
}

// ---- BestTimes ------------------------------------------------------------------

namespace {

constexpr const char* kTimesHeader = "brisko-times 1";

// Both ends are checked: 0 and below are refused, and so is anything past 100 hours.
bool InRange(std::int64_t ms) { return ms > 0 && ms <= BestTimes::kLongestMs; }

bool Beats(std::optional<std::int64_t>& best, std::int64_t ms) {
    // A tie does not beat the best. An out-of-range time is never kept, even when there is no best
    // yet.
    if (!InRange(ms) || (best && *best <= ms)) return false;
    best = ms;
    return true;
}

}  // namespace

std::optional<std::int64_t> BestTimes::level(int n) const {
    if (n < kFirstLevel || n > kLastLevel) return std::nullopt;
    // Indexed by the level number itself, so slot 0 is never used.
    return levels_[static_cast<std::size_t>(n)];
}

bool BestTimes::offerLevel(int n, std::int64_t ms) {
    if (n < kFirstLevel || n > kLastLevel) return false;
    return Beats(levels_[static_cast<std::size_t>(n)], ms);
}

bool BestTimes::offerGame(std::int64_t ms) { return Beats(game_, ms); }

std::string BestTimes::text() const {
    std::string out = std::string(kTimesHeader) + "\n";
    // Only levels that have a time are written, in ascending order.
    for (int n = kFirstLevel; n <= kLastLevel; ++n)
        if (const auto t = level(n)) out += "level " + std::to_string(n) + " " + std::to_string(*t) + "\n";
    if (game_) out += "game " + std::to_string(*game_) + "\n";
    return out;
}

BestTimes BestTimes::Read(const std::string& text, std::string* message) {
    BestTimes times;
    // Sets the message and returns an empty table, so any error throws away every time read so
    // far. A line of 0 leaves out the "line n: " part.
    const auto refuse = [&](int line, const std::string& why) {
        if (message)
            *message = "The best times could not be read (" + (line > 0 ? "line " + std::to_string(line) + ": " : "") +
                       why + "); they start afresh.";
        return BestTimes();
    };
    // The size is checked before any line is read.
    if (text.size() > kLongestText) return refuse(0, "too long");
    TableLines lines(text);
    std::string_view line;
    bool header = false;
    while (lines.next(line)) {
        const int n = lines.number();
        const auto w = TableWords(line);
        // Blank lines are skipped anywhere, before the header too.
        if (w.empty()) continue;
        if (!header) {
            // The header must be exactly the two words "brisko-times" and "1". Any blanks may
            // stand between and around them.
            if (w.size() != 2 || std::string(w[0]) + " " + std::string(w[1]) != kTimesHeader)
                return refuse(n, "not a table of best times");
            header = true;
            continue;
        }
        if (w[0] == "level" && w.size() == 3) {
            const auto level = TableNumber(w[1]);
            const auto ms = TableNumber(w[2]);
            if (!level || *level < kFirstLevel || *level > kLastLevel) return refuse(n, "no such level");
            if (!ms || !InRange(*ms)) return refuse(n, "a time out of range");
            auto& slot = times.levels_[static_cast<std::size_t>(*level)];
            // A second line for the same level refuses the whole text.
            if (slot) return refuse(n, "a level twice");
            slot = *ms;
        } else if (w[0] == "game" && w.size() == 2) {
            const auto ms = TableNumber(w[1]);
            if (!ms || !InRange(*ms)) return refuse(n, "a time out of range");
            if (times.game_) return refuse(n, "the game's time twice");
            times.game_ = *ms;
        } else {
            return refuse(n, "a line that is not a time");
        }
    }
    // A text with no header, empty or only blanks, is refused.
    if (!header) return refuse(0, "empty");
    return times;
}

}  // namespace brisko::shell
