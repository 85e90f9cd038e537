// View > Controls...: every action of the game's controls table with its keys
// (two at most) and its pad buttons; a key button listens for the next key
// pressed and gives it to that action, saying first what it takes from
// another one; the presets set every key at once. The rules (which key does
// what, what a key is called, the presets) are the game's (shell/controls.h);
// the choice is kept in the settings text (storage.js) and the session
// follows it at once.

export class Controls {
    // `page`: its game, module and settings.
    constructor(page) {
        this.page = page;
        this.dialog = document.getElementById('controls');
        this.body = this.dialog.querySelector('tbody');
        this.warning = this.dialog.querySelector('.warning');
        this.listening = null; // { action, slot, button } waiting for a key
        this.dialog.addEventListener('keydown', (e) => this.key(e));
        this.dialog.addEventListener('close', () => this.closed());
        const presets = this.dialog.querySelector('.presets');
        for (const p of page.M.presets()) {
            const b = document.createElement('button');
            b.type = 'button';
            b.dataset.preset = p.name;
            b.textContent = p.caption.replace(/ \(.*$/, '');
            b.title = p.caption;
            b.addEventListener('click', () => this.preset(p.name));
            presets.append(b);
        }
    }

    get isOpen() {
        return this.dialog.open;
    }

    open() {
        if (this.dialog.open) return;
        this.page.game.releaseAllKeys();
        this.page.game.setMenuOpen(true);
        this.warning.textContent = '';
        this.fill();
        this.dialog.showModal();
    }

    closed() {
        this.listening = null;
        this.page.game.setMenuOpen(false);
        this.page.canvas.focus();
        this.page.afterEntry();
    }

    // One row an action: its caption, a button for each key place, its pad buttons.
    fill() {
        const { game, M } = this.page;
        this.body.replaceChildren();
        for (const a of M.actions()) {
            const tr = document.createElement('tr');
            tr.dataset.action = a.name;
            const name = document.createElement('td');
            name.textContent = a.caption;
            tr.append(name);
            const keys = game.keysOf(a.name);
            for (let slot = 0; slot < 2; ++slot) {
                const td = document.createElement('td');
                const b = document.createElement('button');
                b.type = 'button';
                b.dataset.slot = String(slot);
                b.textContent = keys[slot] ? M.keyCaption(keys[slot]) : '—';
                b.addEventListener('click', () => this.listen(a.name, slot, b));
                td.append(b);
                tr.append(td);
            }
            const pad = document.createElement('td');
            pad.textContent = a.pad.map(padCaption).join(', ');
            tr.append(pad);
            this.body.append(tr);
        }
    }

    listen(action, slot, button) {
        const again = this.listening?.button === button;
        this.fill();
        this.listening = null;
        if (again) return; // a second click lets it be
        const fresh = this.body.querySelector(`tr[data-action="${action}"] button[data-slot="${slot}"]`);
        fresh.classList.add('listening');
        fresh.textContent = 'Press a key…';
        fresh.focus();
        this.listening = { action, slot, button: fresh };
    }

    // A key pressed in the dialog: taken by the place listening, if any.
    key(e) {
        if (!this.listening) return;
        e.preventDefault();
        e.stopPropagation();
        const { game, M, settings } = this.page;
        if (!M.knownKey(e.code)) {
            this.warning.textContent = `That key cannot be used (${e.code || e.key}).`;
            return;
        }
        this.warning.textContent = game.bindKey(this.listening.action, this.listening.slot, e.code);
        this.listening = null;
        settings.save();
        this.fill();
    }

    preset(name) {
        if (!this.page.game.usePreset(name)) return;
        this.page.settings.save();
        this.listening = null;
        this.warning.textContent = '';
        this.fill();
    }
}

const PAD = { South: 'A', East: 'B', West: 'X', North: 'Y', Start: 'Start', Back: 'Back', Up: 'D-pad up', Down: 'D-pad down', Left: 'D-pad left', Right: 'D-pad right' };

function padCaption(button) {
    return PAD[button] ?? button;
}
