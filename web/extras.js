// The page's side of the player's extras, whose rules are the shell's (in
// the module): the texts they keep (storage.js); the lines and the
// ghost drawn over the scene; File > Continue, enabled while a kept game
// waits; the best scores' box; the game kept whenever the page goes away.

import { keptTexts } from './storage.js';

// What the game keeps (the kept game, best times, best scores, the best
// runs) through storage.js, and the date a best score is given.
export function keeper() {
    return {
        ...keptTexts(),
        today() {
            const d = new Date();
            const two = (n) => String(n).padStart(2, '0');
            return `${d.getFullYear()}-${two(d.getMonth() + 1)}-${two(d.getDate())} ${two(d.getHours())}:${two(d.getMinutes())}`;
        },
    };
}

export const EXTRA_SETTINGS = ['rewind', 'levelTimer', 'ghost'];

export class Extras {
    constructor(page) {
        this.page = page;
        const { game, settings, painter } = page;
        for (const s of EXTRA_SETTINGS) game.setExtra(s, settings.flag(s));
        painter.overlay = (ctx) => this.paint(ctx);
        // Closed or sent away, the game under way is kept; the player may
        // come back to a hidden page, and it is kept again when it goes.
        const leave = () => {
            if (!page.quit) game.leaving();
        };
        window.addEventListener('pagehide', leave);
        document.addEventListener('visibilitychange', () => {
            if (document.visibilityState === 'hidden') leave();
        });
    }

    // A setting of the extras changed (a tick box of the menus).
    setFlag(setting, on) {
        if (!EXTRA_SETTINGS.includes(setting)) return false;
        this.page.game.setExtra(setting, on);
        return true;
    }

    command(name) {
        const { page } = this;
        if (name === 'continue') {
            const message = page.input(() => page.game.continueGame());
            if (message) page.msgBox('Continue', message);
            page.painter.invalidate();
        } else if (name === 'bestScores') {
            page.msgBox('Best Scores', page.game.bestScores());
        } else {
            return false;
        }
        page.afterEntry();
        return true;
    }

    // File > Continue is there while a kept game waits.
    sync(menus) {
        const entry = (this.continueEntry ??= menus.entries.find((e) => e.command === 'continue'));
        const can = this.page.game.canContinue();
        if (!entry || entry.enabled === can) return;
        entry.enabled = can;
        menus.bar.sync();
    }

    // Over the scene: the ghost half there, then the lines on black.
    paint(ctx) {
        const { game } = this.page;
        const { pictures } = this.page.painter;
        const g = game.ghost();
        const img = g && pictures.get(g.picture);
        if (img) {
            ctx.save();
            ctx.globalAlpha = 0.5;
            ctx.beginPath();
            ctx.rect(g.x, g.y, g.w, g.h);
            ctx.clip();
            ctx.drawImage(img.img, g.x, g.y);
            ctx.restore();
        }
        for (const line of game.extraLines()) {
            ctx.save();
            ctx.fillStyle = '#000000';
            ctx.fillRect(line.x, line.y, line.w, line.h);
            ctx.fillStyle = '#ffffff';
            ctx.font = `bold ${Math.max(10, Math.floor((line.h * 2) / 3))}px "Brisko Serif", serif`;
            ctx.textAlign = 'center';
            ctx.textBaseline = 'middle';
            ctx.fillText(line.text, line.x + line.w / 2, line.y + line.h / 2, line.w);
            ctx.restore();
        }
    }
}
