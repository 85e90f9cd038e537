// What a test may ask of the page, as window.brisko: loaded only when a test
// asks (?test, or ?clock=manual with the tests' module, whose own entries
// hold the clock and read the game's state).
export function hooks(page, M, painted) {
    const names = new Map(page.painter.looks.map((l, i) => [l.name, i]));
    const entry = (name) => {
        if (typeof M[name] !== 'function') throw new Error(`the page's module has no ${name}: open it with ?clock=manual`);
        return M[name];
    };
    return {
        page,
        module: M,
        game: page.game,
        // Every tick up to game time `ms` on time, as a replay's wait.
        advanceTo: (ms) => page.input(() => entry('advanceTo')(page.game, ms)),
        // The clock brought on at once, as after a stall.
        stallTo: (ms) => page.input(() => entry('stallTo')(page.game, ms)),
        now: () => entry('now')(page.game),
        hash: () => entry('stateHash')(page.game),
        // Resolves once what changed is painted.
        painted: () => {
            page.painter.schedule();
            return painted(page);
        },
        index: (name) => names.get(name) ?? -1,
        // The pixel rectangle of a shown object, or null.
        rect(name) {
            const i = names.get(name);
            return i === undefined ? null : page.painter.rects()[i];
        },
        pictures: () => page.painter.loadAllPictures(),
        // When the page's timer wakes the game next (performance.now()), or
        // null; and now.
        plannedWake: () => (page.timer !== 0 ? page.timerDue : null),
        wallTime: () => performance.now(),
        paints: () => page.painter.paints,
        wakes: () => page.wakes,
    };
}
