// The page's menus: the game's own (File, Options, Jump to Level, ...) and the
// items the faces add beside them, the View menu among them, from the shell's
// table (M.faceMenuItems(), M.viewMenu()): captions, shortcuts, tick boxes
// and separators come from there. Here they become entries of the HTML menu
// bar, and a chosen item becomes a menu choice of the game or a command of
// the page.
import { MenuBar } from './menubar.js';

// Entries from a tree: parents first, each with its parent's index.
function flatten(roots) {
    const out = [];
    const visit = (node, parent) => {
        const at = out.length;
        const { children, ...entry } = node;
        out.push({ ...entry, parent });
        for (const c of children) visit(c, at);
    };
    for (const r of roots) visit(r, -1);
    return out;
}

// The game's menus as a tree of entries.
function gameTree(game) {
    const nodes = game.menus().map((m) => ({
        name: m.name,
        caption: m.caption,
        shortcuts: m.shortcut ? [m.shortcut] : [],
        enabled: m.enabled,
        own: false,
        children: [],
        parent: m.parent,
    }));
    const roots = [];
    for (const n of nodes) (n.parent < 0 ? roots : nodes[n.parent]?.children ?? roots).push(n);
    for (const n of nodes) delete n.parent;
    return roots;
}

const ownNode = (fields) => ({ enabled: true, shortcuts: [], own: true, children: [], ...fields });

// The game's menus with the View menu before the one the table names, and
// the page's items in their menus. `can(command)`: whether the page can do it.
export function menuEntries(game, M, can) {
    const roots = gameTree(game);
    const view = M.viewMenu();
    const before = roots.findIndex((r) => r.name === view.before);
    roots.splice(before < 0 ? roots.length : before, 0, ownNode({ name: view.name, caption: view.caption }));
    const find = (nodes, name) => {
        for (const n of nodes) {
            if (n.name === name) return n;
            const hit = find(n.children, name);
            if (hit) return hit;
        }
        return null;
    };
    for (const item of M.faceMenuItems()) {
        const menu = find(roots, item.menu);
        if (!menu || !can(item.command)) continue;
        if (item.separatorBefore && menu.children.length) menu.children.push(ownNode({ name: item.name + 'Break', caption: '-' }));
        menu.children.push(ownNode({ name: item.name, caption: item.caption, shortcuts: item.shortcuts, command: item.command, setting: item.setting }));
    }
    return flatten(roots);
}

export class Menus {
    // `page`: its game, the module, its flags (the tick boxes' settings) and
    // commands.
    constructor(page) {
        this.page = page;
        this.entries = menuEntries(page.game, page.M, (c) => page.can(c));
        for (const e of this.entries) if (e.setting) e.checked = page.flag(e.setting);
        this.version = page.game.menuVersion();
        this.bar = new MenuBar(document.getElementById('menubar'), this.entries, {
            choose: (e) => this.choose(e),
            // The game stands still while a menu is open; keys held are let go.
            openChanged: (open) => {
                if (open) document.getElementById('menubar').classList.add('shown');
                page.game.setMenuOpen(open);
                page.afterEntry();
            },
        });
        // On a narrow screen the menus' titles fold behind one button.
        const nav = document.getElementById('menubar');
        const button = document.createElement('button');
        button.type = 'button';
        button.className = 'menubutton';
        button.textContent = '\u2630 Menu';
        button.setAttribute('aria-label', 'Menus');
        button.addEventListener('click', () => nav.classList.toggle('shown'));
        nav.prepend(button);
    }

    // Keys for the menus first: access keys, the arrows in an open menu,
    // shortcuts. Says whether the key was theirs.
    key(e) {
        return this.bar.key(e);
    }

    close() {
        this.bar.close();
    }

    choose(entry) {
        document.getElementById('menubar').classList.remove('shown');
        this.page.playerArrived();
        if (!entry.own) {
            this.page.input(() => this.page.game.chooseMenu(entry.name));
            return;
        }
        if (entry.setting) this.page.setFlag(entry.setting, !this.page.flag(entry.setting));
        else this.page.command(entry.command);
        this.sync(true);
    }

    // The game's items enabled as the game has them, the ticks as the
    // settings stand; says whether the game's menus changed.
    sync(ticks = false) {
        const v = this.page.game.menuVersion();
        const changed = v !== this.version;
        if (changed) {
            this.version = v;
            const now = new Map(this.page.game.menus().map((m) => [m.name, m.enabled]));
            for (const e of this.entries) if (!e.own && now.has(e.name)) e.enabled = now.get(e.name);
        }
        if (ticks) for (const e of this.entries) if (e.setting) e.checked = this.page.flag(e.setting);
        if (changed || ticks) this.bar.sync();
        return changed;
    }
}
