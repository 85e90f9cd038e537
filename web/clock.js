// When the game's clock moves in the page: wall-clock time turned into ticks
// of the game's own clock, as the desktop does it.
//
// Wall time counts from start-up on the game clock's scale: the game clock
// stands at `offset` when the wall clock (re)starts, and wall time runs on
// from there. Before every entry into the game the game clock is brought up
// to wall time (catchUp); after it, plan() says when to wake for the next due
// tick.
//
// A covered scene is not woken for every tick: once QUIET_WAKES wakes in a
// row changed nothing the player could see and something opaque covers the
// whole drawing area, the clock sleeps up to QUIET_SLEEP_MS at a time and
// then plays every tick it slept through, in order, exactly as if each had
// come on time. Anything but a timer wake (a key, a click, a menu command)
// ends the quiet, and the ticks slept through are played before it.
//
// The game clock stands still while the clock is stopped, while a menu of
// the page is open and while the page is hidden; when that ends, wall time
// goes on from the game clock.
//
// Held keys need a word in before each movement tick: while a listener holds
// something, the clock is played up to one millisecond before each of the
// movement timer's ticks, the listener speaks there, and then the tick fires.

export const QUIET_WAKES = 10;
export const QUIET_SLEEP_MS = 5000;

export class ClockPolicy {
    // `game`: now(), nextDue(), advanceTo(ms), catchUpTo(ms).
    // `wall`: milliseconds on a monotonic clock; only differences count.
    constructor(game, wall = () => performance.now()) {
        this.game = game;
        this.wall = wall;
        this.wallStart = 0;
        this.wallOffset = 0;
        this.quietWakes = 0;
        this.putOffUntil = -1;
        this.started = false;
        this.running = true;
        this.menuOpen = false;
        this.hidden = false;
        this.moveDue = null;
        this.holding = null;
        this.before = null;
    }

    #monotonic() {
        return Math.floor(this.wall());
    }

    #restart() {
        this.wallStart = this.#monotonic();
        this.wallOffset = this.game.now();
        this.putOffUntil = -1;
        this.quietWakes = 0;
    }

    start() {
        this.#restart();
        this.started = true;
    }

    setWallClock(wall) {
        this.wall = wall;
        this.#restart();
    }

    drives() {
        return this.running && this.started && !this.menuOpen && !this.hidden;
    }

    // Each reason to stand still: when the last one ends, wall time goes on
    // from the game clock and no tick is owed for the time it stood.
    #stand(field, on) {
        if (this[field] === on) return;
        const before = this.drives();
        this[field] = on;
        if (!before && this.drives()) this.#restart();
    }
    setRunning(on) {
        this.#stand('running', on);
    }
    setMenuOpen(open) {
        this.#stand('menuOpen', open);
    }
    setHidden(hidden) {
        this.#stand('hidden', hidden);
    }

    // Before every movement tick, while `holding()` says so, `before` runs at
    // the game time one millisecond before the tick. `moveDue()` gives the
    // movement timer's next tick, or -1 while it does not run.
    setBeforeTick(moveDue, holding, before) {
        this.moveDue = moveDue;
        this.holding = holding;
        this.before = before;
    }

    // Plays the game clock to `t`: every tick on time (`exact`) or each late
    // timer once, at `t` (the desktop's catch-up rule), giving the
    // before-tick listener its word.
    playTo(t, exact = false) {
        const play = (to) => (exact ? this.game.advanceTo(to) : this.game.catchUpTo(to));
        if (this.moveDue && this.before && this.holding) {
            for (;;) {
                if (!this.holding()) break;
                const due = this.moveDue();
                if (due < 0 || due > t) break;
                if (due - 1 > this.game.now()) play(due - 1);
                // A tick before it may have stopped or moved the movement timer.
                if (this.moveDue() !== due) continue;
                this.before();
                if (!exact) break; // catching up: every late tick fires once, at `t`
                play(due);
            }
        }
        play(t);
    }

    // Milliseconds of wall time since start-up, on the game clock's scale.
    wallTime() {
        return this.#monotonic() - this.wallStart + this.wallOffset;
    }

    // Brings the game clock up to wall time before an entry into the game:
    // ticks put off on purpose all happen, each in its turn; a tick that is
    // late beyond that fires once.
    catchUp() {
        if (!this.drives()) return;
        const now = this.wallTime();
        if (this.putOffUntil >= 0) this.playTo(Math.min(now, this.putOffUntil), true);
        this.putOffUntil = -1;
        this.playTo(now, false);
    }

    // A timer wake that changed something the player could see, or not.
    woke(seen) {
        this.quietWakes = seen ? 0 : this.quietWakes + 1;
    }
    playerActed() {
        this.quietWakes = 0;
    }

    // When to wake next, { at, in } in milliseconds of wall time, or null when
    // the wall clock does not drive the game or no timer runs. `covered()`
    // says whether something opaque covers the whole drawing area.
    plan(covered) {
        const due = this.game.nextDue();
        if (!this.drives() || due < 0) return null;
        const now = this.wallTime();
        let at = due;
        if (this.quietWakes >= QUIET_WAKES && this.putOffUntil < 0 && covered && covered()) {
            at = Math.max(due, now + QUIET_SLEEP_MS);
            this.putOffUntil = at;
        } else if (this.putOffUntil >= 0) {
            at = Math.max(due, this.putOffUntil);
        }
        return { at, in: Math.max(at - now, 0) };
    }
}
