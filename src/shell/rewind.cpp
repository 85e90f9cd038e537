/*
 * Keeps a bounded history of play for rewinding: periodic snapshots plus the clock moves and
 * inputs between them. Events name objects and menu items by their index in the scene. History
 * records through clockMoves, input and offered, each pushing one event and possibly a snapshot.
 * replay restores the latest snapshot at or before a moment and plays events forward from it.
 * Events are numbered from base_, so event i lives at events_[i - base_]. Rewind watches the
 * session, feeds History, and asks the session to replay quietly when stepping back.
 */
#include "shell/rewind.h"

#include <algorithm>

namespace brisko::shell {

namespace {

// Play looks the object back up by this position; -1 means it is not in the scene.
std::int32_t ObjectIndex(const frmBrisko& game, const forms::SceneObject* o) {
    const auto& objects = game.scene.objects();
    const auto it = std::find(objects.begin(), objects.end(), o);
    return it == objects.end() ? -1 : static_cast<std::int32_t>(it - objects.begin());
}

// Returns -1 when no item has that name.
std::int32_t MenuIndex(const frmBrisko& game, const std::string& name) {
    const auto& menus = game.scene.menus();
    for (std::size_t i = 0; i < menus.size(); ++i)
        if (menus[i]->name() == name) return static_cast<std::int32_t>(i);
    return -1;
}

}  // namespace

History::History(Options options) : options_(options) {
    // A negative span becomes 0. The interval is at least 1 ms, so takeIfDue never takes two
    // snapshots at the same time.
    options_.spanMs = std::max<std::int64_t>(options_.spanMs, 0);
    options_.snapshotEveryMs = std::max<std::int64_t>(options_.snapshotEveryMs, 1);
}

void History::clear() {
    snaps_.clear();
    events_.clear();
    base_ = 0;
    present_ = 0;
}

void History::begin(const frmBrisko& game) {
    clear();
    present_ = game.clock.now();
    // The first snapshot's next is 0, so replaying from it starts at the very first event.
    snaps_.push_back({Snapshot(game), 0});
}

std::int64_t History::earliest() const { return begun() ? snaps_.front().snap.time() : -1; }

void History::takeIfDue(const frmBrisko& game) {
    const std::int64_t now = game.clock.now();
    if (now - snaps_.back().snap.time() < options_.snapshotEveryMs) return;
    snaps_.push_back({Snapshot(game), end()});
    // The oldest snapshot goes once the next one is old enough to start the
    // span kept; the moves and inputs before that one go with it.
    while (snaps_.size() >= 2 && snaps_[1].snap.time() <= now - options_.spanMs) {
        snaps_.pop_front();
        const std::uint64_t first = snaps_.front().next;
        // Events before the new front's next are dropped, and base_ moves so the numbering still
        // holds.
        events_.erase(events_.begin(), events_.begin() + static_cast<std::ptrdiff_t>(first - base_));
        base_ = first;
    }
}

void History::push(const frmBrisko& game, const Event& e) {
    takeIfDue(game);
    events_.push_back(e);
    // A clock move is pushed before the clock moves, so present_ takes its target rather than the
    // current time.
    present_ = std::max(present_, e.kind == Event::Kind::Clock || e.kind == Event::Kind::CatchUp ? e.to
                                                                                                : game.clock.now());
}

void History::clockMoves(const frmBrisko& game, bool catchUp, std::int64_t to) {
    // A move to where the clock already is changes nothing.
    if (!begun() || to <= game.clock.now()) return;
    // Catching up is every tick on time unless some timer is late: then
    // each late timer fires once, at `to`, and the move cannot be cut.
    bool late = false;
    if (catchUp)
        for (const forms::Timer* t : game.clock.timers())
            if (t->Enabled() && t->Interval() > 0 && t->due() < to) late = true;
    push(game, {to, late ? Event::Kind::CatchUp : Event::Kind::Clock, 0, -1});
}

void History::input(const frmBrisko& game, const PlayerInput& in) {
    if (!begun()) return;
    Event e;
    switch (in.kind) {
        case PlayerInput::Kind::Key:
            e.code = in.code;
            e.index = in.target ? ObjectIndex(game, in.target) : -1;
            // A target missing from the scene falls back to a plain Key, played with no target.
            e.kind = e.index < 0 ? Event::Kind::Key : in.press ? Event::Kind::Press : Event::Kind::KeyTo;
            break;
        case PlayerInput::Kind::Next:
            e.kind = Event::Kind::Next;
            break;
        case PlayerInput::Kind::Menu:
            e.kind = Event::Kind::Menu;
            e.index = MenuIndex(game, in.menu);
            // An unknown item is not recorded, so Play never indexes with -1.
            if (e.index < 0) return;  // no such item: nothing happened
            break;
    }
    push(game, e);
}

void History::offered(const frmBrisko& game, const std::string& menu) {
    if (!begun()) return;
    const std::int32_t index = MenuIndex(game, menu);
    if (index >= 0) push(game, {0, Event::Kind::Offer, 0, index});
}

void History::settled(const frmBrisko& game) {
    if (begun()) takeIfDue(game);
}

void History::Play(frmBrisko& game, const Event& e) {
    const auto object = [&game](std::int32_t i) { return game.scene.objects()[static_cast<std::size_t>(i)]; };
    const auto menu = [&game](std::int32_t i) { return game.scene.menus()[static_cast<std::size_t>(i)]; };
    switch (e.kind) {
        case Event::Kind::Clock:
            game.clock.advanceTo(e.to);
            return;
        case Event::Kind::CatchUp:
            game.clock.catchUpTo(e.to);
            return;
        case Event::Kind::Key:
            Deliver(game, {PlayerInput::Kind::Key, e.code, {}, nullptr, false});
            return;
        case Event::Kind::KeyTo:
        case Event::Kind::Press:
            Deliver(game, {PlayerInput::Kind::Key, e.code, {}, object(e.index), e.kind == Event::Kind::Press});
            return;
        case Event::Kind::Next:
            Deliver(game, {PlayerInput::Kind::Next, 0, {}, nullptr, false});
            return;
        case Event::Kind::Menu:
            // A Menu event chooses the item directly rather than going through Deliver.
            menu(e.index)->choose();
            return;
        case Event::Kind::Offer:
            menu(e.index)->setEnabled(true);
            return;
    }
}

std::optional<History::Reached> History::replay(frmBrisko& game, std::int64_t at) const {
    if (!begun()) return std::nullopt;
    // Moments outside the kept span are clamped to its ends.
    at = std::clamp(at, earliest(), present_);
    // The last snapshot at or before the moment.
    auto it = std::upper_bound(snaps_.begin(), snaps_.end(), at,
                               [](std::int64_t t, const Kept& k) { return t < k.snap.time(); });
    // upper_bound finds the first snapshot after at; one before it always exists, because at is no
    // earlier than the front's time.
    --it;
    it->snap.restore(game);
    std::uint64_t i = it->next;
    for (; i < end(); ++i) {
        const Event& e = events_[static_cast<std::size_t>(i - base_)];
        const bool move = e.kind == Event::Kind::Clock || e.kind == Event::Kind::CatchUp;
        if (move && e.to > at) {
            // Ticks on time can stop at the moment itself; a catch-up cannot.
            if (e.kind == Event::Kind::Clock && game.clock.now() < at) {
                game.clock.advanceTo(at);
                return Reached{at, i, true};
            }
            // A catch-up past at is not played, so the time reached can be earlier than at.
            break;
        }
        Play(game, e);
    }
    return Reached{game.clock.now(), i, false};
}

std::optional<std::int64_t> History::visit(frmBrisko& game, std::int64_t at) const {
    const auto r = replay(game, at);
    if (!r) return std::nullopt;
    return r->at;
}

std::optional<std::int64_t> History::goBack(frmBrisko& game, std::int64_t at) {
    const auto r = replay(game, at);
    if (!r) return std::nullopt;
    // Every event from the stopping point on is dropped, which makes the reached moment the new
    // present.
    events_.erase(events_.begin() + static_cast<std::ptrdiff_t>(r->next - base_), events_.end());
    // The ticks played of a move cut short are a move of their own.
    if (r->cut) events_.push_back({r->at, Event::Kind::Clock, 0, -1});
    while (snaps_.back().next > r->next) snaps_.pop_back();
    present_ = r->at;
    return r->at;
}

std::size_t History::bytes() const {
    // This is an estimate: the fixed size plus the containers' elements, with each snapshot
    // counted by its own bytes() in place of sizeof(Snapshot).
    std::size_t n = sizeof(*this) + events_.size() * sizeof(Event) + snaps_.size() * sizeof(Kept);
    for (const Kept& k : snaps_) n += k.snap.bytes() - sizeof(Snapshot);
    return n;
}

// ---- Rewind ------------------------------------------------------------------

Rewind::Rewind(Session& session, History::Options options) : session_(session), history_(options) {
    session_.addWatcher(this);
    // Before start-up the history begins once start-up is over.
    if (session_.started() && !session_.inEntry()) history_.begin(session_.game());
}

Rewind::~Rewind() { session_.removeWatcher(this); }

bool Rewind::canStepBack() const { return history_.begun() && history_.earliest() < session_.game().clock.now(); }

std::optional<std::int64_t> Rewind::stepBack(std::int64_t ms) {
    if (!canStepBack() || session_.inEntry()) return std::nullopt;
    // A negative step becomes 0, so the clock is never carried forward.
    const std::int64_t target = session_.game().clock.now() - std::max<std::int64_t>(ms, 0);
    std::optional<std::int64_t> reached;
    // If the session refuses to run the replay quietly, nothing is reached; otherwise the reached
    // moment is reported to the session.
    if (!session_.quietly([&] { reached = history_.goBack(session_.game(), target); })) return std::nullopt;
    if (reached) session_.rewound(*reached, this);
    return reached;
}

void Rewind::clockMoves(bool catchUp, std::int64_t to) { history_.clockMoves(session_.game(), catchUp, to); }

void Rewind::input(const PlayerInput& in) { history_.input(session_.game(), in); }

void Rewind::levelOffered(const std::string& name) { history_.offered(session_.game(), name); }

void Rewind::entered() {
    if (!history_.begun()) {
        // The first entry after start-up begins the history.
        if (session_.started()) history_.begin(session_.game());
        return;
    }
    // Later entries only give a snapshot a chance to be taken.
    history_.settled(session_.game());
}

// Someone else put the game at another moment (a kept game brought back):
// the history begins again there.
void Rewind::rewound(std::int64_t) { history_.begin(session_.game()); }

}  // namespace brisko::shell
