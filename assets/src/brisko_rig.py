"""Brisko at story-picture size: the squirrel of the sprites, sitting up and facing us,
about 100 pixels tall on the pixel grid of a scene.  Poses vary the arms, the face and
what he holds; the clothes (shirt, vest and tie) are his Sunday best."""
import math

from pixelart import Grid, ell, circ, poly, capsule, chain, union, rect

PALETTE = {
    'K': '#3a1c0a', 'O': '#c8651f', 'L': '#e8923c', 'D': '#9a4814', 'C': '#f6dfb4', 'T': '#f0a850',
    'P': '#e69a98', 'W': '#ffffff', 'E': '#140a04', 'N': '#4a2410', 'o': '#a8521a',
    # clothes
    'S': '#f4f4f0', 's': '#c8c8d0', 'V': '#2e5a3a', 'v': '#3f7a4e', 'R': '#d0202a', 'r': '#8a1018', 'G': '#e8c040',
    'dr': '#f0b830', 'dR': '#fff0a0',
    # acorn cola can
    'c1': '#2c6fd6', 'c2': '#7ab0ff', 'c3': '#16407e', 'cY': '#ffd23a', 'cw': '#fff8e6', 'cS': '#dde0e6',
    'cG': '#9098a4', 'cn': '#c98a3c', 'cc': '#6e4424', 'cK': '#202028',
    # tears and drops
    'B1': '#7ec8ff', 'B2': '#2a78d0',
}


class Rig:
    """Draws into grid g with local (x, y) -> (ox + face * x, oy + y); y < 0 is up."""

    def __init__(self, g, ox, oy, face=1, k=1.0):
        self.g, self.ox, self.oy, self.face, self.k = g, ox, oy, face, k
        for key, v in PALETTE.items():
            if g.pal.setdefault(key, v) != v:
                raise ValueError('colour key %r means something else in this picture' % key)

    def P(self, x, y):
        return (self.ox + self.face * self.k * x, self.oy + self.k * y)

    def E(self, cx, cy, rx, ry, ang=0):
        x, y = self.P(cx, cy)
        return ell(x, y, rx * self.k, ry * self.k, ang * self.face)

    def C(self, cx, cy, r):
        x, y = self.P(cx, cy)
        return circ(x, y, r * self.k)

    def Poly(self, pts):
        return poly([self.P(x, y) for x, y in pts])

    def Cap(self, x0, y0, x1, y1, r):
        a, b = self.P(x0, y0)
        c, d = self.P(x1, y1)
        return capsule(a, b, c, d, r * self.k)

    def Ch(self, pts):
        return chain([self.P(x, y) + (r * self.k,) for x, y, r in pts])

    def R(self, x0, y0, x1, y1):
        a, b = self.P(x0, y0)
        c, d = self.P(x1, y1)
        return rect(min(a, c), min(b, d), max(a, c), max(b, d))

    def dots(self, pts, key):
        self.g.px([(int(math.floor(self.P(x, y)[0] + (0.5 if self.face < 0 else 0))), int(self.P(x, y)[1]))
                   for x, y in pts], key)


def can(rig, cx, cy, ang, empty=False, size=1.0):
    """An acorn-cola can centred at local (cx, cy), tilted by ang degrees (0 upright,
    180 upside down).  Returns nothing; drawn over whatever is there."""
    g = rig.g
    w, h = 5.0 * rig.k * size, 8.0 * rig.k * size
    t = math.radians(ang * rig.face)
    X, Y = rig.P(cx, cy)

    def at(u, v):
        return (X + u * math.cos(t) - v * math.sin(t), Y + u * math.sin(t) + v * math.cos(t))
    body = poly([at(-w, -h), at(w, -h), at(w, h), at(-w, h)])
    m = g.part(body, 'c1', outline='cK')
    g.paint(poly([at(-w, -h), at(-w + 2, -h), at(-w + 2, h), at(-w, h)]), 'c2', within=m)
    g.paint(poly([at(w - 2, -h), at(w, -h), at(w, h), at(w - 2, h)]), 'c3', within=m)
    g.paint(poly([at(-w, -h + 2), at(w, -h + 2), at(w, -h + 3.2), at(-w, -h + 3.2)]), 'cY', within=m)
    g.paint(poly([at(-w, h - 3.2), at(w, h - 3.2), at(w, h - 2), at(-w, h - 2)]), 'cY', within=m)
    lx, ly = at(0, 0.5)
    g.part(circ(lx, ly, 2.6 * rig.k), 'cw', outline=None)
    g.paint(circ(lx, ly + 0.6 * rig.k, 1.3 * rig.k), 'cn')
    g.paint(ell(lx, ly - 0.9 * rig.k, 1.6 * rig.k, 0.8 * rig.k), 'cc')
    # lid
    ex, ey = at(0, -h)
    g.part(ell(ex, ey, w + 0.3, 1.8 * rig.k, math.degrees(t)), 'cS', outline='cK')
    if empty:
        g.paint(ell(ex, ey, 2.0 * rig.k, 0.8 * rig.k, math.degrees(t)), 'cK')


def stream(rig, x0, y0, x1, y1, bend=(0, 0)):
    """Acorn cola pouring in an arc from (x0, y0) to (x1, y1), local coordinates; the
    arc bulges towards (mid + bend)."""
    mx, my = (x0 + x1) / 2 + bend[0], (y0 + y1) / 2 + bend[1]
    pts = []
    for i in range(13):
        t = i / 12
        pts.append(((1 - t) ** 2 * x0 + 2 * t * (1 - t) * mx + t * t * x1,
                     (1 - t) ** 2 * y0 + 2 * t * (1 - t) * my + t * t * y1))
    body = union(*[rig.Cap(a[0], a[1], b[0], b[1], 1.2 + 0.6 * i / len(pts)) for i, (a, b) in enumerate(zip(pts, pts[1:]))])
    m = rig.g.part(body, 'dr', outline=None)
    rig.g.paint(union(*[rig.Cap(a[0] - 0.4, a[1], b[0] - 0.4, b[1], 0.35) for a, b in zip(pts, pts[1:])]), 'dR', within=m)


def tear(g, x, y, k='B1'):
    g.part(union(circ(x, y + 0.8, 1.2), poly([(x - 1.1, y + 0.5), (x, y - 2), (x + 1.1, y + 0.5)])), k, outline='B2')


# --- Brisko facing us ------------------------------------------------------------------
STREAM_BEND = (1, -1)
FRONT_ARMS = {
    # elbow, paw for his right arm (on our left); his left arm is the mirror image
    'rest': ((-19, -38), (-8, -36)),
    'mouth': ((-22, -46), (-13, -56)),
    'bar': ((-28, -52), (-20, -66)),
    'wave': ((-28, -54), (-30, -74)),
    'hip': ((-26, -40), (-20, -28)),
    'hold': ((-22, -36), (-14, -44)),
    'low': ((-20, -34), (-12, -26)),
    'up': ((-31, -66), (-25, -86)),
}


def brisko(g, ox, oy, mood='smile', right='rest', left='rest', clothes=False, right_can=None, left_can=None,
                 k=1.0, tail_side=1, can_size=1.0, look=0.0):
    """Brisko sitting up and facing us, feet at (ox, oy).  right / left name the pose of
    his right arm (on our left) and his left arm; *_can is None or (angle, empty)."""
    scene = g
    g = Grid(scene.w, scene.h, {})
    r = Rig(g, ox, oy, 1, k)
    t = tail_side
    spine = [(6 * t, -8, 9), (22 * t, -18, 11), (31 * t, -36, 13), (32 * t, -56, 13), (27 * t, -74, 11),
             (19 * t, -86, 8), (12 * t, -89, 4.5)]
    tufts = []
    for (bx, by, dx, dy, s) in [(44, -40, 1, -0.1, 4.5), (45, -56, 1, 0.1, 4.5), (40, -72, 0.8, -0.6, 4),
                                (31, -86, 0.4, -0.9, 4), (35, -24, 0.9, 0.4, 3.5), (20, -96, -0.1, -1, 3.5)]:
        bx, dx = bx * t, dx * t
        nx, ny = -dy, dx
        tufts.append(r.Poly([(bx + nx * s * 0.7, by + ny * s * 0.7), (bx + dx * s + nx * s * 0.5, by + dy * s + ny * s * 0.5),
                             (bx - nx * s * 0.7, by - ny * s * 0.7)]))
    tm = g.part(union(r.Ch(spine), *tufts), 'O')
    g.paint(r.Ch([(14 * t, -14, 4), (24 * t, -26, 6), (27 * t, -42, 8), (27 * t, -58, 8), (22 * t, -72, 6), (16 * t, -80, 4)]),
            'T', within=tm)
    g.paint(union(r.Cap(38 * t, -38, 40 * t, -52, 0.8), r.Cap(36 * t, -62, 33 * t, -74, 0.8),
                  r.Cap(22 * t, -90, 14 * t, -92, 0.8)), 'D', within=tm)

    # haunches, body, feet
    for sx in (-1, 1):
        g.part(r.E(13 * sx, -11, 10, 9), 'O')
    bm = g.part(r.E(0, -34, 18, 24), 'O')
    g.paint(r.E(0, -30, 11, 17), 'C', within=bm)
    for sx in (-1, 1):
        g.part(r.E(12 * sx, -3, 7.5, 3.2), 'O')
        r.dots([(10 * sx, -2), (13 * sx, -2)], 'K')
    if clothes:
        vest = g.paint(r.Poly([(-19, -58), (19, -58), (19, -20), (0, -16), (-19, -20)]), 'V', within=bm)
        g.paint(r.Poly([(-7, -58), (7, -58), (0, -30)]), 'S', within=bm)
        g.paint(r.Cap(-12, -48, -13, -30, 2), 'v', within=vest)
        hem = {(x, y + 1) for (x, y) in vest} - vest
        g.px([p for p in hem if p in bm], 'K')
        g.paint(r.Poly([(-2.5, -54), (2.5, -54), (3.5, -38), (0, -33), (-3.5, -38)]), 'R', within=bm)
        g.paint(r.Poly([(0.5, -53), (2.5, -53), (3.2, -38.5), (0.5, -35)]), 'r', within=bm)
        for by in (-28, -22):
            g.paint(r.C(0, by, 1.1), 'G', within=bm)

    def arm(side, kind, can_spec):
        (ex, ey), (px_, py_) = FRONT_ARMS[kind]
        sx = 1 if side == 'left' else -1
        ex, px_ = -ex * sx, -px_ * sx
        shx = 14 * sx
        m = g.part(union(r.Cap(shx, -50, ex, ey, 4.2), r.Cap(ex, ey, px_, py_, 3.6)), 'O')
        if clothes:
            g.paint(union(r.Cap(shx, -50, ex, ey, 4.2), r.Cap(ex, ey, px_ * 0.6 + ex * 0.4, py_ * 0.6 + ey * 0.4, 3.6)),
                    'S', within=m)
        if can_spec is not None:
            ang, empty = can_spec[:2]
            cx, cy = can_spec[2] if len(can_spec) > 2 else (px_, py_ - 1)
            can(r, cx, cy, ang, empty, size=can_size)
        g.part(r.C(px_, py_, 3.6), 'O')
        r.dots([(px_ - 1, py_ + 1), (px_ + 1, py_ + 1)], 'K')

    # head and ears
    for sx in (-1, 1):
        ear = r.Poly([(-15 * sx, -78), (-15 * sx, -96), (-13 * sx, -101), (-10 * sx, -97), (-3 * sx, -82)])
        g.part(union(ear, r.Poly([(-13 * sx, -98), (-15 * sx, -106), (-10 * sx, -99)])), 'O')
        g.paint(r.Poly([(-13 * sx, -83), (-13 * sx, -95), (-7 * sx, -84)]), 'P')
    hm = g.part(union(r.E(0, -70, 17, 15), r.E(0, -62, 12, 9)), 'O')
    if clothes:
        g.part(r.Poly([(-9, -57), (0, -53), (9, -57), (6, -52), (0, -50), (-6, -52)]), 'S')
        g.part(r.Poly([(-2.5, -55), (2.5, -55), (2, -51), (-2, -51)]), 'R', outline='r')
    g.paint(union(r.E(-5, -61, 6, 5), r.E(5, -61, 6, 5)), 'C', within=hm)
    g.part(r.E(0, -66, 2.6, 1.8), 'N')
    if mood in ('smile', 'joy'):
        g.paint(union(r.Cap(0, -64, -3, -61, 0.6), r.Cap(0, -64, 3, -61, 0.6)), 'K', within=hm)
        g.px([r.P(-1, -62), r.P(0, -62)], 'W')
    elif mood == 'sad':
        g.paint(union(r.Cap(-4, -58, 0, -60.5, 0.6), r.Cap(0, -60.5, 4, -58, 0.6)), 'K', within=hm)
    elif mood == 'drink':   # mouth wide open
        g.part(r.E(0, -59.5, 3.2, 2.8), 'E', outline='K')
        g.paint(r.E(0, -58.5, 2, 1.2), 'P')
        g.px([r.P(-1, -62), r.P(0, -62)], 'W')
    for sx in (-1, 1):
        cx = 7 * sx
        if mood in ('joy', 'drink'):
            g.paint(union(r.Cap(cx - 3, -71, cx, -74, 0.7), r.Cap(cx, -74, cx + 3, -71, 0.7)), 'E')
        else:
            e = g.part(r.E(cx, -72, 3.4, 4.4), 'W', outline='K')
            g.paint(r.E(cx + look, -71.5, 2, 3.2), 'E', within=e)
            g.px([r.P(cx - 0.5 + look, -74)], 'W')
            if mood == 'sad':
                g.paint(r.R(cx - 4, -78, cx + 4, -74), 'O', within=e)
                g.paint(r.Cap(cx - 3.5, -74.5, cx + 3.5, -74.5, 0.6), 'K')
                g.paint(r.Cap(cx + 1 * -sx, -81, cx + 5 * sx, -79, 0.7), 'K')
    pours = []
    if mood == 'drink' and right == 'up' and left == 'up' and right_can and left_can:
        # both cans held by their bottoms and tipped so they pour into his open mouth
        held = []
        for sx, tilt in ((-1, right_can), (1, left_can)):
            px_, py_ = FRONT_ARMS['up'][1]
            px_ = px_ * -sx
            t = math.radians(tilt[0])
            h = 8.0 * can_size
            dx, dy = math.sin(t), -math.cos(t)
            cx, cy = px_ + 0.45 * h * dx, py_ + 0.45 * h * dy
            pours.append((cx + h * dx, cy + h * dy, sx))
            held.append((tilt[0], tilt[1], (cx, cy)))
        right_can, left_can = held
    if right:
        arm('right', right, right_can)
    if left:
        arm('left', left, left_can)
    for lx, ly, sx in pours:
        stream(r, lx, ly, 2.5 * sx, -60.5, (STREAM_BEND[0] * sx, STREAM_BEND[1]))
        g.px([r.P(4 * sx, -57), r.P(5 * sx, -59), r.P(-1 * sx, -56)], 'dR')
    scene.blit(g, 0, 0)
    r.g = scene
    return r


def front_paw(r, x, y):
    """One of his paws at local (x, y), drawn over whatever it grips."""
    r.g.part(r.C(x, y, 3.6), 'O')
    r.dots([(x - 1, y + 1), (x + 1, y + 1)], 'K')
