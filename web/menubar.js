// The menu bar as HTML: every item with its access key (Alt and the
// underlined letter opens a menu), its shortcut and its enabled state, and
// a tick where it has one; the keyboard works it as a desktop's menu bar.

// A caption's parts around its access key: "E&xit" -> { before: 'E',
// key: 'x', after: 'it' }; "&&" is a plain ampersand.
export function accessParts(caption) {
    let before = '';
    let key = '';
    let after = '';
    for (let i = 0; i < caption.length; ++i) {
        const c = caption[i];
        if (c === '&' && i + 1 < caption.length) {
            const next = caption[++i];
            if (next === '&' || key) (key ? (after += next) : (before += next));
            else key = next;
            continue;
        }
        if (key) after += c;
        else before += c;
    }
    return { before, key, after, text: before + key + after };
}

// A shortcut as the keyboard event that types it: "Ctrl+N" and Ctrl with n.
export function shortcutMatches(shortcut, e) {
    if (!shortcut) return false;
    const parts = shortcut.split('+');
    let key = parts.pop();
    if (key === '' && shortcut.endsWith('++')) key = '+';
    const mods = new Set(parts.map((p) => p.toLowerCase()));
    if (mods.has('ctrl') !== (e.ctrlKey || e.metaKey)) return false;
    if (mods.has('alt') !== e.altKey) return false;
    if (mods.has('shift') && !e.shiftKey) return false;
    return e.key.toLowerCase() === key.toLowerCase();
}

function el(tag, cls, parent) {
    const e = document.createElement(tag);
    if (cls) e.className = cls;
    if (parent) parent.appendChild(e);
    return e;
}

function label(parent, caption) {
    const p = accessParts(caption);
    const span = el('span', 'caption', parent);
    span.append(p.before);
    if (p.key) {
        const u = el('u', '', span);
        u.textContent = p.key;
    }
    span.append(p.after);
    return p;
}

export class MenuBar {
    // `entries`: [{ name, caption, shortcuts (the first is shown), enabled,
    // parent (index or -1), checked? (a tick box) }], parents first.
    // `choose(entry)` runs an item; `openChanged(open)` is told when the
    // first menu opens and the last one closes.
    constructor(nav, entries, { choose, openChanged }) {
        this.nav = nav;
        this.entries = entries;
        this.choose = choose;
        this.openChanged = openChanged;
        this.open = null; // the top-level entry whose menu is open
        this.nodes = new Map(); // entry -> { li|button, list, access }
        this.build();
        document.addEventListener('mousedown', (e) => {
            if (this.open && !this.nav.contains(e.target)) this.close();
        });
    }

    children(entry) {
        const i = this.entries.indexOf(entry);
        return this.entries.filter((e) => e.parent === i);
    }

    build() {
        this.nav.replaceChildren();
        this.nav.setAttribute('role', 'menubar');
        for (const top of this.entries.filter((e) => e.parent === -1)) {
            const box = el('div', 'menu', this.nav);
            const title = el('button', 'title', box);
            title.type = 'button';
            title.dataset.name = top.name;
            title.setAttribute('aria-haspopup', 'true');
            title.tabIndex = -1;
            const access = label(title, top.caption);
            const list = this.buildList(top, box);
            this.nodes.set(top, { node: title, list, access: access.key.toLowerCase() });
            title.addEventListener('mousedown', (e) => {
                e.preventDefault();
                if (this.open === top) this.close();
                else this.show(top);
            });
            title.addEventListener('mouseenter', () => {
                if (this.open && this.open !== top) this.show(top);
            });
        }
        this.sync();
    }

    buildList(parent, box) {
        const list = el('ul', 'popup', box);
        list.setAttribute('role', 'menu');
        list.hidden = true;
        for (const item of this.children(parent)) {
            const li = el('li', '', list);
            if (item.caption === '-') {
                li.className = 'separator';
                li.setAttribute('role', 'separator');
                continue;
            }
            li.setAttribute('role', item.checked !== undefined ? 'menuitemcheckbox' : 'menuitem');
            li.dataset.name = item.name;
            const check = el('span', 'check', li);
            const access = label(li, item.caption);
            const kids = this.children(item);
            const node = { node: li, list: null, access: access.key.toLowerCase(), check };
            if (kids.length) {
                li.classList.add('submenu');
                el('span', 'arrow', li).textContent = '\u25b8';
                node.list = this.buildList(item, li);
            } else {
                el('span', 'shortcut', li).textContent = item.shortcuts?.[0] ?? '';
            }
            this.nodes.set(item, node);
            li.addEventListener('mouseenter', () => this.highlight(item));
            li.addEventListener('mouseup', (e) => {
                e.stopPropagation();
                if (!kids.length) this.activate(item);
            });
            li.addEventListener('mousedown', (e) => e.preventDefault());
        }
        return list;
    }

    // Enabled states and ticks as the entries hold them now.
    sync() {
        for (const [entry, n] of this.nodes) {
            const off = !entry.enabled;
            n.node.classList.toggle('disabled', off);
            n.node.setAttribute('aria-disabled', String(off));
            if (n.check) {
                n.check.textContent = entry.checked ? '\u2713' : '';
                if (entry.checked !== undefined) n.node.setAttribute('aria-checked', String(!!entry.checked));
            }
        }
    }

    get isOpen() {
        return this.open !== null;
    }

    show(top) {
        const was = this.open;
        this.hideAll();
        this.open = top;
        const n = this.nodes.get(top);
        n.node.classList.add('open');
        n.list.hidden = false;
        this.current = null;
        if (!was) this.openChanged?.(true);
    }

    hideAll() {
        for (const n of this.nodes.values()) {
            n.node.classList.remove('open', 'active');
            if (n.list) n.list.hidden = true;
        }
    }

    close() {
        if (!this.open) return;
        this.hideAll();
        this.open = null;
        this.current = null;
        this.openChanged?.(false);
    }

    // The item under the mouse or the arrow keys; its submenu opens.
    highlight(item) {
        if (this.current) this.nodes.get(this.current)?.node.classList.remove('active');
        // Submenus open only along the path to the highlighted item.
        for (const [e, n] of this.nodes) {
            if (e.parent === -1 || !n.list) continue;
            if (!this.isAncestor(e, item)) {
                n.list.hidden = true;
                n.node.classList.remove('open');
            }
        }
        this.current = item;
        const n = this.nodes.get(item);
        n.node.classList.add('active');
        if (n.list && item.enabled) {
            n.list.hidden = false;
            n.node.classList.add('open');
        }
    }

    isAncestor(a, b) {
        for (let e = b; e && e.parent !== -1; e = this.entries[e.parent]) if (e === a) return true;
        return false;
    }

    activate(item) {
        if (!item.enabled) return;
        if (this.children(item).length) {
            const first = this.children(item).find((c) => c.caption !== '-' && c.enabled);
            if (first) this.highlight(first);
            return;
        }
        this.close();
        this.choose(item);
    }

    // The menu list shown deepest: the one the arrow keys move in.
    currentParent() {
        return this.current ? this.entries[this.current.parent] : this.open;
    }

    // Keys for the menus: Alt and a menu's letter opens it; while a menu is
    // open the arrows, Enter, Esc and the items' letters work it; a shortcut
    // runs its item. Says whether the key was the menus'.
    key(e) {
        if (!this.open) {
            if (e.altKey && !e.ctrlKey && e.key.length === 1) {
                const top = this.entries.find((t) => t.parent === -1 && this.nodes.get(t).access === e.key.toLowerCase());
                if (top) {
                    this.show(top);
                    return true;
                }
                return false;
            }
            if (e.key === 'F10') {
                this.show(this.entries.find((t) => t.parent === -1));
                return true;
            }
            const hit = this.entries.find((t) => t.shortcuts?.some((s) => shortcutMatches(s, e)));
            if (hit) {
                if (hit.enabled) this.choose(hit);
                return true;
            }
            return false;
        }
        const parent = this.currentParent();
        const items = this.children(parent).filter((c) => c.caption !== '-');
        const tops = this.entries.filter((t) => t.parent === -1);
        const step = (list, from, d) => list[(list.indexOf(from) + d + list.length) % list.length];
        switch (e.key) {
            case 'Escape':
                if (this.current && this.current.parent !== -1 && this.entries[this.current.parent].parent !== -1) {
                    this.highlight(this.entries[this.current.parent]);
                    const n = this.nodes.get(this.current);
                    n.list.hidden = true;
                    n.node.classList.remove('open');
                } else {
                    this.close();
                }
                return true;
            case 'ArrowDown':
            case 'ArrowUp':
                if (items.length) this.highlight(this.current ? step(items, this.current, e.key === 'ArrowDown' ? 1 : -1) : items[e.key === 'ArrowDown' ? 0 : items.length - 1]);
                return true;
            case 'ArrowRight':
                if (this.current && this.children(this.current).length && this.current.enabled) this.activate(this.current);
                else this.show(step(tops, this.open, 1));
                return true;
            case 'ArrowLeft':
                this.show(step(tops, this.open, -1));
                return true;
            case 'Enter':
            case ' ':
                if (this.current) this.activate(this.current);
                return true;
            case 'Alt':
                this.close();
                return true;
        }
        if (e.key.length === 1) {
            const hit = items.find((c) => this.nodes.get(c).access === e.key.toLowerCase());
            if (hit) {
                this.highlight(hit);
                this.activate(hit);
            }
        }
        // Whatever else is typed while a menu is open is the menu's.
        return true;
    }
}
