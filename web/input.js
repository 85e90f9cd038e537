// The player's input as the page hears it, turned into the game's calls:
// keys by their physical name (KeyboardEvent.code) and the character they
// type, the mouse in pixels of the scene, the page losing the keyboard or
// being hidden, full screen and the screen's pixel ratio. What a key types
// and what the mouse presses are the game's answers (shell/controls.h,
// shell/view.h): nothing here knows a character or a button.

// Ctrl, Alt or Meta held: the key is a command of the page, never a character.
const commandHeld = (e) => e.ctrlKey || e.altKey || e.metaKey;

export function listen(page) {
    const { game, canvas } = page;
    document.addEventListener('keydown', (e) => keyDown(page, e));
    document.addEventListener('keyup', (e) => game.releaseKey(e.code, e.repeat));
    // The mouse and a finger alike: a tap on NEXT presses it.
    canvas.addEventListener('pointerdown', (e) => mouseDown(page, e));
    window.addEventListener('pointerup', (e) => mouseUp(page, e));
    page.dialog.addEventListener('close', () => page.boxClosed());
    // The scene follows the room it has (zoom.js); full screen fills it.
    document.addEventListener('fullscreenchange', () => page.zoom.changed());
    window.addEventListener('blur', () => page.playerLeft());
    // Hidden, the page does nothing; shown again, wall time goes on from the
    // game clock.
    document.addEventListener('visibilitychange', () => {
        if (page.manual || page.quit) return;
        game.setRunning(document.visibilityState !== 'hidden');
        page.afterEntry();
    });
    // A new device pixel ratio (another screen, the browser's zoom).
    const watchRatio = () => {
        const q = matchMedia(`(resolution: ${window.devicePixelRatio}dppx)`);
        q.addEventListener(
            'change',
            () => {
                page.zoom.refit();
                watchRatio();
            },
            { once: true },
        );
    };
    watchRatio();
}

function keyDown(page, e) {
    if (page.quit || page.dialog.open || page.controls?.isOpen) return;
    page.playerArrived();
    page.touch?.keyPressed();
    if (page.menus.key(e)) {
        e.preventDefault();
        return;
    }
    // The key's own character: KeyboardEvent.key is one, or a key's name.
    const typed = page.input(() => page.game.pressKey(e.code, e.key, commandHeld(e), e.repeat));
    if (typed?.forGame) e.preventDefault();
}

function scenePoint(page, e) {
    const r = page.canvas.getBoundingClientRect();
    return page.painter.toScene(e.clientX - r.left, e.clientY - r.top);
}

// Pressing the mouse on a button gives it the focus and holds it down;
// releasing it over the same button clicks it.
function mouseDown(page, e) {
    if (e.button !== 0 || page.quit) return;
    page.playerArrived();
    page.menus.close();
    const p = scenePoint(page, e);
    if (page.input(() => page.game.mouseDown(p.x, p.y))) e.preventDefault();
}

function mouseUp(page, e) {
    if (e.button !== 0 || page.game.pressed() < 0) return;
    const p = scenePoint(page, e);
    page.input(() => page.game.mouseUp(p.x, p.y));
}
