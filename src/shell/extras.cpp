/*
 * Adds best times, best scores, per-level ghost runs, a held rewind and a game kept between starts
 * to a Session, reading and writing their texts through a Keeper. The constructor hooks a
 * Recording, a Rewind and a LevelTimer to the session as watchers and callbacks, then load reads
 * the kept texts; the destructor unhooks them in reverse order. The timer's callbacks feed the
 * tables and the news, and the recording's checks write the ghost runs of new best times. A text
 * that cannot be read or parsed is reported and moved aside, and a failed write is reported once
 * per kind. The face reads the timer, news and continue lines and the ghost from it, and asks it
 * when to wake.
 */
#include "shell/extras.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "files/files.h"
#include "game/state_dump.h"
#include "shell/keep.h"
#include "shell/recorded.h"

namespace brisko::shell {

namespace {

// Beside the read-outs, on the floor slab: the timer right of LEVEL, the
// news above the read-outs, the title card's line above its title.
constexpr forms::Rect kTimerPlace{6840, 7440, 1935, 390};
constexpr forms::Rect kNewsPlace{360, 6480, 8400, 390};
constexpr forms::Rect kContinuePlace{360, 45, 8400, 330};

}  // namespace

// Each name is a file in folder; cap limits a read to kLongestRecorded for ".bsk" runs and to the
// larger of the two tables' longest texts for everything else.
Keeper FolderKeeper(const std::string& folder) {
    const auto path = [folder](const std::string& name) { return folder + "/" + name; };
    const auto cap = [](const std::string& name) {
        return name.ends_with(".bsk") ? kLongestRecorded : std::max(BestTimes::kLongestText, BestScores::kLongestText);
    };
    Keeper k;
    k.read = [=](const std::string& name, std::string* why) -> std::optional<std::string> {
        files::ReadResult r = files::ReadFile(path(name), cap(name));
        if (r.ok()) return std::move(r.text);
        // A missing file is not an error: why stays empty, so a first start reports nothing.
        if (r.status != files::ReadStatus::Missing && why) *why = files::Describe(r, cap(name));
        return std::nullopt;
    };
    k.write = [=](const std::string& name, const std::string& text) {
        // The folder is made at each write, so reading never needs it to exist.
        if (!files::MakeFolders(folder)) return std::string("the folder cannot be made");
        return files::WriteFile(path(name), text).error;
    };
    k.remove = [=](const std::string& name) {
        // The file is removed only when CheckWritable finds nothing against it.
        if (files::CheckWritable(path(name)).empty()) std::remove(path(name).c_str());
    };
    k.putAside = [=](const std::string& name) {
        struct stat st {};
        // A file that is not there counts as put aside; lstat does not follow a link, so a
        // dangling link is itself moved to name.bad.
        if (::lstat(path(name).c_str(), &st) != 0 && errno == ENOENT) return true;
        return files::MoveAside(path(name), path(name) + ".bad").ok;
    };
    return k;
}

Extras::Extras(Session& session, Keeper keeper, std::function<std::string()> today,
               std::function<void(const std::string&)> report)
    : session_(session), keeper_(std::move(keeper)), today_(std::move(today)), report_(std::move(report)) {
    // The recording's checks hand their text to checked, which writes any pending ghost runs.
    recording_ = std::make_unique<Recording>(session_.game());
    recording_->onCheck([this](const std::string& text, bool) { checked(text); });
    session_.addWatcher(recording_.get());
    rewind_ = std::make_unique<Rewind>(session_);
    timer_ = std::make_unique<LevelTimer>(session_);
    timer_->onLevelDone = [this](const LevelTime& t) { levelDone(t); };
    timer_->onGameWon = [this](std::int64_t ms) { gameWon(ms); };
    timer_->onGameEnd = [this](const GameEnd& e) { gameEnded(e); };
    session_.addWatcher(this);
    session_.onRewindKey = [this](bool held) { holdRewind(held); };

    // Runs last, once the keeper, the report and every part are in place.
    load();
}

// A new keeper reloads both tables and the kept game, and drops the ghosts read from the old one.
void Extras::keepIn(Keeper keeper) {
    keeper_ = std::move(keeper);
    load();
}

void Extras::load() {
    times_ = readTable<BestTimes>(kTimesName);
    scores_ = readTable<BestScores>(kScoresName);
    // followGhost reads ghosts again lazily, from the keeper now in use.
    ghosts_.clear();
    kept_.clear();
    std::string why;
    if (auto kept = keeper_.read(kKeptName, &why)) kept_ = std::move(*kept);
    // A kept game that could not be read is put aside so it is not tried again, and kept_ stays
    // empty so a new game starts.
    if (!why.empty()) {
        report_("The game kept from last time could not be read (" + why + "); a new game starts.");
        keeper_.putAside(kKeptName);
    }
    touch();
}

Extras::~Extras() {
    // Unhooks in the reverse order of the constructor, so no session callback reaches a part that
    // is gone.
    session_.onRewindKey = nullptr;
    session_.removeWatcher(this);
    timer_.reset();
    rewind_.reset();
    session_.removeWatcher(recording_.get());
}

template <class T>
T Extras::readTable(const char* name) {
    // There are three outcomes. A read error is reported and put aside, and gives an empty table;
    // a missing text gives an empty table quietly. A parse message is reported and the text put
    // aside, but the table that Read returned is still used.
    std::string why, message;
    const auto text = keeper_.read(name, &why);
    if (!why.empty()) {
        report_(std::string(name) + " could not be read (" + why + "); it is kept aside and starts afresh.");
        keeper_.putAside(name);
        return {};
    }
    if (!text) return {};
    T table = T::Read(*text, &message);
    if (!message.empty()) {
        report_(std::string(name) + ": " + message + " It is kept aside as " + name + ".bad.");
        keeper_.putAside(name);
    }
    return table;
}

bool Extras::keep(const std::string& name, const std::string& text) {
    const std::string error = keeper_.write(name, text);
    if (error.empty()) return true;
    sayNotKept(name, error, "play goes on");
    return false;
}

// Once for each kind of text (the ghosts are one kind), so that a full disk
// is not said again at every level.
void Extras::sayNotKept(const std::string& name, const std::string& error, const std::string& consequence) {
    // rfind at 0 is a prefix test, so every "ghost-..." name is one kind: after ghost-3 fails, a
    // failure of ghost-5 is not reported. insert gives false for a kind already told.
    const std::string kind = name.rfind("ghost-", 0) == 0 ? "ghost" : name;
    if (!notKeptSaid_.insert(kind).second) return;
    report_(files::CouldNotKeep(name, error) + "; " + consequence + ".");
}

// The game left, kept for the next start. When it cannot be kept, an older
// kept game must not come back in its place as if it were this one: it is
// put aside with the broken ones.
void Extras::keepGame(const std::string& text) {
    const std::string error = keeper_.write(kKeptName, text);
    if (error.empty()) return;
    // Only a failed write reaches this put-aside, and the message says whether the put-aside
    // failed too.
    const bool aside = keeper_.putAside(kKeptName);
    sayNotKept(kKeptName, error,
               aside ? "the game left cannot be continued"
                     : "the game left cannot be continued, and the game kept before it could not be put aside");
}

void Extras::applySettings(const SettingValues& values) {
    rewindOn_ = values.number("rewind") != 0;
    // Turning rewind off lets go of a rewind being held.
    if (!rewindOn_) holdRewind(false);
    const bool timer = values.number("levelTimer") != 0, ghost = values.number("ghost") != 0;
    // A change in whether the timer or ghost is shown asks for a repaint; followGhost then shows
    // or hides the ghost at once under the new flags.
    if (timer != timerOn_ || ghost != ghostOn_) touch();
    timerOn_ = timer;
    ghostOn_ = ghost;
    followGhost();
}

void Extras::offerLevels(const std::set<int>& levels) {
    // While a kept game is waiting, the offer waits for the next act; continueGame drops that wait
    // because the kept game offers its own levels.
    if (kept_.empty()) {
        session_.offerLevels(levels);
        return;
    }
    session_.beforeNextAct([this, levels] { session_.offerLevels(levels); });
}

// ---- The clock and the rewind ---------------------------------------------------

bool Extras::wake(const std::function<bool()>& repaint) {
    // News is cleared once its time is up.
    if (!news_.empty() && wall() >= newsUntil_) {
        news_.clear();
        touch();
    }
    // While rewinding, the session is not woken: each wake steps the rewind and repaints, and
    // always returns true.
    if (!rewinding_) return session_.wake(repaint);
    stepRewind();
    if (repaint) repaint();
    return true;
}

std::optional<ClockPolicy::Wake> Extras::plan(const std::function<bool()>& covered) {
    if (rewinding_) return ClockPolicy::Wake{wall() + kRewindFrameMs, kRewindFrameMs};
    auto w = session_.plan(covered);
    // While news is showing, the wake is pulled in to newsUntil_ if the session would wake later
    // or not at all, so the news clears on time; the delay never goes below 0, and this is skipped
    // while quitting.
    if (!news_.empty() && !session_.quit() && (!w || w->at > newsUntil_))
        w = ClockPolicy::Wake{newsUntil_, std::max<std::int64_t>(0, newsUntil_ - wall())};
    return w;
}

void Extras::holdRewind(bool held) {
    if (held == rewinding_) return;
    // Letting go is always allowed, but taking hold needs the setting on, play under way,
    // something to step back to and session_.inEntry() false.
    if (held && (!rewindOn_ || !session_.inPlay() || !rewind_->canStepBack() || session_.inEntry())) return;
    session_.holdTime(held);
    rewinding_ = held;
    // The wall mark starts now, so the first step measures only the time held.
    rewindWall_ = wall();
    touch();
}

// Back as far as wall time went since the last step, kRewindSpeed times over.
void Extras::stepRewind() {
    const std::int64_t now = wall();
    // With a speed of 2, 40 ms of wall time steps 80 ms back.
    const std::int64_t back = (now - rewindWall_) * kRewindSpeed;
    // When no wall time has passed the mark stays put, so the next step sees the whole gap.
    if (back <= 0) return;
    rewindWall_ = now;
    if (rewind_->stepBack(back)) touch();
}

void Extras::entered() {
    // The game asked to end the program (File > Exit): the game under way
    // is kept as the player leaves.
    if (session_.quit()) leaving();
    followGhost();
    lookAtTimer();
    // continueShown_ holds the line's last state, so a repaint is asked for only when the line
    // appears or goes.
    if (continueLine().has_value() != continueShown_) {
        continueShown_ = !continueShown_;
        touch();
    }
}

void Extras::rewound(std::int64_t) {
    // After a rewind, the ghost and the timer follow the time the game went back to.
    followGhost();
    lookAtTimer();
}

void Extras::lookAtTimer() {
    if (!timerOn_) return;
    auto line = timerLine();
    std::string text = line ? line->text : std::string();
    // Repaints only when the shown text changes, not at every entry.
    if (text == shownTimer_) return;
    shownTimer_ = std::move(text);
    touch();
}

// ---- Continue ----------------------------------------------------------------

bool Extras::canContinue() const { return !kept_.empty() && session_.untouched() && !session_.quit(); }

std::optional<std::string> Extras::continueGame() {
    if (!canContinue()) return std::string("There is no kept game to continue.");
    // Setting quiet_ during BringBack keeps the replayed play from counting as best times, scores
    // or ghosts, and keeps leaving() from writing.
    quiet_ = true;
    auto message = BringBack(session_, kept_);
    quiet_ = false;
    // kept_ is cleared whether or not the game came back, so a kept game that failed is not
    // offered again; on failure its file is also put aside.
    kept_.clear();
    touch();
    if (message) {
        keeper_.putAside(kKeptName);
        return message;
    }
    // The kept game offered its own levels.
    session_.beforeNextAct(nullptr);
    // The ghost is looked up afresh for the level the kept game reached.
    ghostLevel_.reset();
    followGhost();
    lookAtTimer();
    return std::nullopt;
}

void Extras::leaving() {
    // Nothing is kept for a game never started, during BringBack, or a second time once the player
    // has left for good.
    if (!session_.started() || quiet_ || leftForGood_) return;
    // The game itself asked to end the program: the choice that asked (File
    // > Exit) is the way the player left, no part of the game kept, and
    // nothing follows it.
    const bool ended = session_.quit();
    leftForGood_ = ended;
    // New best runs still waiting for a check are written from the recording so far.
    if (!pendingGhosts_.empty()) checked(recording_->soFar(ended));
    // An unfinished game is kept with its recording and a hash of its state.
    if (GameUnderWay(session_.game()) && !recording_->finished()) {
        keepGame(KeptGame{recording_->soFar(ended), StateHash(session_.game())}.text());
        return;
    }
    // A kept game never taken up waits for the next start.
    if (kept_.empty()) keeper_.remove(kKeptName);
}

std::optional<FaceLine> Extras::continueLine() const {
    // Shown only over the title picture, and only while a kept game can be continued.
    if (!canContinue() || !session_.game().pictitle.Visible) return std::nullopt;
    return FaceLine{"A game is kept from last time: File > Continue brings it back", kContinuePlace};
}

// ---- Times, scores and the ghost -------------------------------------------------

void Extras::tell(std::string news) {
    news_ = std::move(news);
    // News stays for kNewsMs from now, and wake and plan clear it when that time is up.
    newsUntil_ = wall() + kNewsMs;
    touch();
}

void Extras::levelDone(const LevelTime& t) {
    // offerLevel is false when the time is not a best; a best time is written at once, while its
    // ghost waits in pendingGhosts_ for the recording's next check or for leaving.
    if (quiet_ || !times_.offerLevel(t.level, t.ms)) return;
    keep(kTimesName, times_.text());
    pendingGhosts_.insert(t.level);
    tell("New best time for level " + std::to_string(t.level) + ": " + TimeText(t.ms));
}

void Extras::gameWon(std::int64_t ms) {
    if (quiet_ || !times_.offerGame(ms)) return;
    keep(kTimesName, times_.text());
    tell("New best time for the whole game: " + TimeText(ms));
}

void Extras::gameEnded(const GameEnd& e) {
    if (quiet_) return;
    // today_ may be empty, which leaves the date blank.
    const auto place = scores_.insert({e.score, e.level, today_ ? today_() : std::string(), e.playedMs});
    if (!place) return;
    keep(kScoresName, scores_.text());
    // A score's news does not replace news still showing, such as a best time; place counts from
    // 0, so place 2 reads "number 3".
    if (news_.empty() || wall() >= newsUntil_)
        tell(*place == 0 ? "A new best score: " + std::to_string(e.score)
                         : "Among the best scores: number " + std::to_string(*place + 1));
}

// A check of the recording: the runs of the new best times are in it now.
void Extras::checked(const std::string& text) {
    // Every pending level gets the same recording text, and dropping the cached ghost makes
    // followGhost read the new run; a failed write still clears the level.
    for (int level : pendingGhosts_) {
        keep(GhostName(level), text);
        ghosts_.erase(level);
    }
    pendingGhosts_.clear();
}

void Extras::followGhost() {
    // There is no level while ghosts are off or during BringBack, so the ghost is hidden, with a
    // repaint only if one was shown.
    const std::optional<int> level = ghostOn_ && !quiet_ ? timer_->level() : std::nullopt;
    if (!level) {
        if (ghostLevel_) touch();
        ghostLevel_.reset();
        return;
    }
    auto it = ghosts_.find(*level);
    if (it == ghosts_.end()) {
        const std::string name = GhostName(*level);
        std::string why;
        const auto text = keeper_.read(name, &why);
        std::unique_ptr<Ghost> ghost = text ? Ghost::FromRun(*text, *level, &why) : nullptr;
        // A best run that cannot be raced is kept aside as every broken
        // text is, and the level's next best time keeps a new one.
        if (!why.empty()) {
            report_(name + " could not be read (" + why + "); it is kept aside and starts afresh.");
            keeper_.putAside(name);
        }
        // A run that is missing or could not be read is cached as nullptr, so it is not read again
        // at each entry; load, or a new best time for that level, clears the cache.
        it = ghosts_.emplace(*level, std::move(ghost)).first;
    }
    ghostLevel_ = level;
    if (!it->second) return;
    // The ghost follows the timer, and a repaint is asked for only when what it shows has changed.
    const auto before = it->second->brisko();
    it->second->follow(*timer_);
    if (it->second->brisko() != before) touch();
}

std::optional<GhostBrisko> Extras::ghost() const {
    if (!ghostLevel_) return std::nullopt;
    const auto it = ghosts_.find(*ghostLevel_);
    return it == ghosts_.end() || !it->second ? std::nullopt : it->second->brisko();
}

std::optional<FaceLine> Extras::timerLine() const {
    if (!timerOn_ || !GameUnderWay(session_.game())) return std::nullopt;
    return FaceLine{"TIME " + TimeText(timer_->time()), kTimerPlace};
}

std::optional<FaceLine> Extras::newsLine() const {
    if (news_.empty()) return std::nullopt;
    return FaceLine{news_, kNewsPlace};
}

std::string Extras::scoresText() const {
    if (scores_.entries().empty()) return "No game has ended yet: the ten best games will show here.";
    std::string out = "The ten best games\n\n";
    // Numbers right-aligned in their columns.
    const auto right = [](std::string s, std::size_t width) {
        return s.size() < width ? std::string(width - s.size(), ' ') + s : s;
    };
    std::size_t n = 0;
    for (const ScoreEntry& e : scores_.entries())
        out += right(std::to_string(++n), 2) + ".  " + right(std::to_string(e.score), 7) + "   level " +
               right(std::to_string(e.level), 2) + "   " + e.date + "   " + TimeText(e.playedMs) + "\n";
    return out;
}

}  // namespace brisko::shell
