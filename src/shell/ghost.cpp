/*
 * Replays a recorded run on the ghost's own headless game and keeps that game at a chosen time in
 * one level's attempt. FromRun plays the run to that level's goal, then goes back to where the
 * winning attempt began, and that state becomes the first checkpoint. seek goes back by restoring
 * the last checkpoint at or before the target, then goes forward by playing lines, adding
 * checkpoints as it passes. follow feeds seek the played game's level timer.
 */
#include "shell/ghost.h"

#include <algorithm>

#include "shell/recorded.h"

namespace brisko::shell {

std::unique_ptr<Ghost> Ghost::FromRun(const std::string& replay, int level, std::string* why) {
    const auto refuse = [why](const std::string& message) {
        if (why) *why = message;
        return std::unique_ptr<Ghost>();
    };
    RecordedGame rec = ReadRecorded(replay);
    if (!rec.error.empty()) return refuse("the run is not a recorded game: " + rec.error);

    std::unique_ptr<Ghost> g(new Ghost(level));
    g->lines_ = std::move(rec.lines);
    frmBrisko& game = g->game_;
    game.Form_Load();
    // The run from start-up to the goal of the level, remembering where each
    // attempt at it began: the last one is the run's.
    std::optional<Checkpoint> start;
    bool done = false;
    while (!done && g->line_ < g->lines_.size()) {
        // Each fresh entry into the level from elsewhere overwrites start, so the goal is paired
        // with the attempt that reached it.
        const bool before = g->clock_.level() == level;
        const LineEffect e = EffectOf(game, *g->lines_[g->line_++].command);
        Apply(game, e);
        g->clock_.look(game, e.kind == LineEffect::Kind::Clock || e.kind == LineEffect::Kind::CatchUp);
        if (!before && g->clock_.level() == level) start = g->here();
        const auto& news = g->clock_.news();
        if (news.levelDone && news.levelDone->level == level && start) {
            g->runTime_ = news.levelDone->ms;
            done = true;
        }
    }
    if (!done) return refuse("the run never reached the goal of level " + std::to_string(level));
    g->restore(*start);
    g->checkpoints_.push_back(std::move(*start));
    return g;
}

Ghost::Checkpoint Ghost::here() const { return {time(), Snapshot(game_), line_, pending_, clock_}; }

void Ghost::restore(const Checkpoint& c) {
    c.snap.restore(game_);
    line_ = c.line;
    pending_ = c.pending;
    clock_ = c.clock;
}

void Ghost::seek(std::int64_t ms) {
    // Negative times clamp to the attempt's start.
    ms = std::max<std::int64_t>(ms, 0);
    if (ms < time()) {
        // upper_bound finds the first checkpoint after ms, so the one before it is the latest at
        // or before ms; with none before, the first is used. With checkpoints at 0, 2000 and 4000,
        // a seek to 3500 restores the one at 2000.
        auto it = std::upper_bound(checkpoints_.begin(), checkpoints_.end(), ms,
                                   [](std::int64_t t, const Checkpoint& c) { return t < c.at; });
        restore(*(it == checkpoints_.begin() ? it : it - 1));
    }
    while (!over() && time() < ms && line_ < lines_.size()) {
        if (time() >= checkpoints_.back().at + kCheckpointMs) checkpoints_.push_back(here());
        const LineEffect e = EffectOf(game_, *lines_[line_].command);
        if (e.kind == LineEffect::Kind::Clock) {
            // A wait is played as far as the moment wanted while the run is
            // in play; the rest of it waits for the next seek.
            const std::int64_t left = pending_ > 0 ? pending_ : e.ms;
            // For example, a 500 ms wait with 120 ms still wanted plays 120, keeps 380 pending and
            // stays on the line. While the level clock is stopped, the whole wait plays, since no
            // time in play passes.
            const std::int64_t step = clock_.running() ? std::min(left, ms - time()) : left;
            game_.clock.advanceBy(step);
            pending_ = left - step;
            if (pending_ == 0) ++line_;
            clock_.look(game_, true);
            continue;
        }
        Apply(game_, e);
        ++line_;
        pending_ = 0;
        clock_.look(game_, e.kind == LineEffect::Kind::CatchUp);
    }
}

void Ghost::follow(const LevelTimer& timer) {
    shown_ = timer.level() == level_;
    if (shown_) seek(timer.time());
}

std::optional<GhostBrisko> Ghost::brisko() const {
    if (!shown_ || over()) return std::nullopt;
    for (const forms::SceneObject* o : {&game_.briskoright, &game_.briskoleft, &game_.briskojright, &game_.briskojleft,
                                        &game_.briskoup, &game_.briskodead})
        if (o->Visible) return GhostBrisko{o->name(), o->picture, o->rect()};
    return std::nullopt;
}

}  // namespace brisko::shell
