"""Small pixel-art toolkit shared by the sprite maps and the story scenes.

A Grid is a rectangle of colour keys ('.' is transparent); a palette maps keys to
'#rrggbb'.  Shapes are tested at pixel centres, so drawing is exact and the same on
every run.  A part is a filled shape with a one-pixel outline around it, which is how
every character in the game is drawn.
"""
import math

from PIL import Image


class Shape:
    def __init__(self, test, bbox):
        self.test = test
        self.bbox = bbox  # x0, y0, x1, y1 (floats, inclusive area that may be inside)

    def __or__(self, other):
        return union(self, other)


def ell(cx, cy, rx, ry, ang=0.0):
    ca, sa = math.cos(math.radians(ang)), math.sin(math.radians(ang))

    def f(x, y):
        dx, dy = x - cx, y - cy
        u = dx * ca + dy * sa
        v = -dx * sa + dy * ca
        return (u / rx) ** 2 + (v / ry) ** 2 <= 1.0
    r = max(rx, ry)
    return Shape(f, (cx - r, cy - r, cx + r, cy + r))


def circ(cx, cy, r):
    return ell(cx, cy, r, r)


def poly(pts):
    pts = [tuple(p) for p in pts]

    def f(x, y):
        inside = False
        n = len(pts)
        for i in range(n):
            x1, y1 = pts[i]
            x2, y2 = pts[(i + 1) % n]
            if (y1 > y) != (y2 > y):
                if x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
                    inside = not inside
        return inside
    xs = [p[0] for p in pts]
    ys = [p[1] for p in pts]
    return Shape(f, (min(xs), min(ys), max(xs), max(ys)))


def rect(x0, y0, x1, y1):
    """Pixels x0..x1, y0..y1 inclusive."""
    return Shape(lambda x, y: x0 <= x - 0.5 <= x1 and y0 <= y - 0.5 <= y1, (x0, y0, x1 + 1, y1 + 1))


def capsule(x0, y0, x1, y1, r):
    dx, dy = x1 - x0, y1 - y0
    L = dx * dx + dy * dy

    def f(x, y):
        t = 0.0 if L == 0 else max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / L))
        px, py = x0 + t * dx, y0 + t * dy
        return (x - px) ** 2 + (y - py) ** 2 <= r * r
    return Shape(f, (min(x0, x1) - r, min(y0, y1) - r, max(x0, x1) + r, max(y0, y1) + r))


def band(f_of_x, x0, x1, half):
    """Pixels within `half` of the curve y = f_of_x(x), for x0 <= x <= x1."""
    ys = [f_of_x(x0 + (x1 - x0) * i / 16) for i in range(17)]
    return Shape(lambda x, y: x0 <= x <= x1 and abs(y - f_of_x(x)) <= half,
                 (x0, min(ys) - half, x1, max(ys) + half))


def union(*shapes):
    shapes = [s for s in shapes if s is not None]
    return Shape(lambda x, y: any(s.test(x, y) for s in shapes),
                 (min(s.bbox[0] for s in shapes), min(s.bbox[1] for s in shapes),
                  max(s.bbox[2] for s in shapes), max(s.bbox[3] for s in shapes)))


def minus(a, b):
    return Shape(lambda x, y: a.test(x, y) and not b.test(x, y), a.bbox)


def inter(a, b):
    return Shape(lambda x, y: a.test(x, y) and b.test(x, y),
                 (max(a.bbox[0], b.bbox[0]), max(a.bbox[1], b.bbox[1]),
                  min(a.bbox[2], b.bbox[2]), min(a.bbox[3], b.bbox[3])))


def chain(pts, steps=8):
    """A tapering tube through (x, y, r) points: bushy tails and limbs."""
    parts = []
    for i, (x, y, r) in enumerate(pts):
        parts.append(circ(x, y, r))
        if i + 1 < len(pts):
            x2, y2, r2 = pts[i + 1]
            for k in range(1, steps):
                t = k / steps
                parts.append(circ(x + (x2 - x) * t, y + (y2 - y) * t, r + (r2 - r) * t))
    return union(*parts)


N4 = ((1, 0), (-1, 0), (0, 1), (0, -1))


class Grid:
    def __init__(self, w, h, pal, fill='.'):
        self.w, self.h = w, h
        self.pal = dict(pal)
        self.g = [[fill] * w for _ in range(h)]

    # --- drawing -----------------------------------------------------------------
    def mask(self, shape, dx=0, dy=0):
        if isinstance(shape, set):
            return set(shape)
        x0, y0, x1, y1 = shape.bbox
        xs = range(max(0, int(math.floor(x0 + dx)) - 1), min(self.w, int(math.ceil(x1 + dx)) + 1))
        ys = range(max(0, int(math.floor(y0 + dy)) - 1), min(self.h, int(math.ceil(y1 + dy)) + 1))
        t = shape.test
        return {(x, y) for y in ys for x in xs if t(x + 0.5 - dx, y + 0.5 - dy)}

    def grow(self, m, n=1):
        for _ in range(n):
            m = m | {(x + a, y + b) for (x, y) in m for a, b in N4
                     if 0 <= x + a < self.w and 0 <= y + b < self.h}
        return m

    def part(self, shape, fill, outline='K', over=True, thick=1, clip=None):
        """Fill a shape and ring it with an outline (drawn over what lies behind it,
        unless over is False)."""
        m = self.mask(shape)
        if clip is not None:
            m &= clip
        if outline:
            ring = self.grow(m, thick) - m
            for (x, y) in ring:
                if over or self.g[y][x] == '.':
                    self.g[y][x] = outline
        for (x, y) in m:
            self.g[y][x] = fill
        return m

    def paint(self, shape, c, within=None, only=None):
        m = self.mask(shape)
        if within is not None:
            m &= within
        for (x, y) in m:
            if only is None or self.g[y][x] in only:
                self.g[y][x] = c
        return m

    def px(self, pts, c):
        for x, y in pts:
            x, y = int(math.floor(x)), int(math.floor(y))
            if 0 <= x < self.w and 0 <= y < self.h:
                self.g[y][x] = c

    def rows(self, x0, y0, rows, skip='.'):
        for j, r in enumerate(rows):
            for i, ch in enumerate(r):
                if ch != skip and 0 <= x0 + i < self.w and 0 <= y0 + j < self.h:
                    self.g[y0 + j][x0 + i] = ch

    def blit(self, other, x0, y0):
        """Copy other's opaque pixels with their colours (keys that clash get new names)."""
        rename = {}
        for k, v in sorted(other.pal.items()):
            new = k
            while self.pal.setdefault(new, v) != v:
                new += "'"
            rename[k] = new
        for y in range(other.h):
            for x in range(other.w):
                k = other.g[y][x]
                if k != '.' and 0 <= x0 + x < self.w and 0 <= y0 + y < self.h:
                    self.g[y0 + y][x0 + x] = rename[k]

    # --- whole-grid transforms ---------------------------------------------------------
    def mirrored(self):
        r = Grid(self.w, self.h, self.pal)
        r.g = [list(reversed(row)) for row in self.g]
        return r

    def turned(self):
        """A quarter turn clockwise."""
        r = Grid(self.h, self.w, self.pal)
        for y in range(self.h):
            for x in range(self.w):
                r.g[x][self.h - 1 - y] = self.g[y][x]
        return r

    # --- output ----------------------------------------------------------------------
    def rgb(self, key):
        v = self.pal[key]
        return tuple(int(v[i:i + 2], 16) for i in (1, 3, 5))

    def image(self, scale=1, bg=None):
        """RGBA image; transparent pixels get alpha 0 (or bg, if given)."""
        im = Image.new('RGBA', (self.w, self.h), (0, 0, 0, 0) if bg is None else bg + (255,))
        px = im.load()
        cache = {}
        for y in range(self.h):
            row = self.g[y]
            for x in range(self.w):
                k = row[x]
                if k == '.':
                    continue
                if k not in cache:
                    cache[k] = self.rgb(k) + (255,)
                px[x, y] = cache[k]
        if scale != 1:
            im = im.resize((self.w * scale, self.h * scale), Image.NEAREST)
        return im


# --- the text form of a sprite map -------------------------------------------------------
def read_map(path):
    """Read a pixel map: '# comment' lines, 'size W H', 'palette' with one
    'key #rrggbb' or 'key transparent' per line, then 'pixels' and H rows of W keys."""
    with open(path, encoding='utf-8') as fh:
        lines = [ln.rstrip('\n') for ln in fh]
    w = h = None
    pal = {}
    rows = []
    mode = None
    for n, ln in enumerate(lines, 1):
        if mode != 'pixels' and (not ln.strip() or ln.startswith('#')):
            continue
        if mode == 'pixels':
            if ln:
                rows.append(ln)
            continue
        words = ln.split()
        if words[0] == 'size':
            w, h = int(words[1]), int(words[2])
        elif words[0] in ('palette', 'pixels'):
            mode = words[0]
        elif mode == 'palette':
            key, val = words[0], words[1]
            if len(key) != 1 or not (val == 'transparent' or (len(val) == 7 and val[0] == '#')):
                raise ValueError('%s:%d: bad palette line %r' % (path, n, ln))
            pal[key] = val
        else:
            raise ValueError('%s:%d: unexpected %r' % (path, n, ln))
    if w is None or len(rows) != h or any(len(r) != w for r in rows):
        raise ValueError('%s: expected %s rows of %s keys' % (path, h, w))
    for r in rows:
        for k in r:
            if k not in pal:
                raise ValueError('%s: key %r is not in the palette' % (path, k))
    g = Grid(w, h, {k: v for k, v in pal.items() if v != 'transparent'})
    g.g = [['.' if pal[k] == 'transparent' else k for k in r] for r in rows]
    return g


def write_map(grid, path, comment):
    used = sorted({k for row in grid.g for k in row})
    out = ['# ' + line for line in comment.splitlines()]
    out += ['size %d %d' % (grid.w, grid.h), 'palette']
    for k in used:
        out.append('%s %s' % (k, 'transparent' if k == '.' else grid.pal[k]))
    out.append('pixels')
    out += [''.join(r) for r in grid.g]
    with open(path, 'w', encoding='utf-8') as fh:
        fh.write('\n'.join(out) + '\n')
