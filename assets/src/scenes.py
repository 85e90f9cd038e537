"""The story pictures: pixel-art scenes drawn on a coarse grid (three screen pixels
to a grid pixel), with the captions set in real type on top at full resolution."""
import os

from PIL import ImageDraw, ImageFont

from pixelart import Grid, read_map, ell, circ, poly, rect, union
from brisko_rig import brisko, front_paw, tear

SCALE = 3

FONT_FILES = {
    'script': '/usr/share/fonts/opentype/urw-base35/Z003-MediumItalic.otf',
    'poster': '/usr/share/fonts/opentype/urw-base35/C059-Bold.otf',
    'serif': '/usr/share/fonts/truetype/liberation2/LiberationSerif-Regular.ttf',
    'serif-bold': '/usr/share/fonts/truetype/liberation2/LiberationSerif-Bold.ttf',
    'serif-italic': '/usr/share/fonts/truetype/liberation2/LiberationSerif-Italic.ttf',
    'sans-bold': '/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf',
}


def font(name, size):
    path = FONT_FILES[name]
    if not os.path.exists(path):
        raise SystemExit('make-assets: missing font %s (install the Debian package that provides it)' % path)
    return ImageFont.truetype(path, size)


def rgb(v):
    return tuple(int(v[i:i + 2], 16) for i in (1, 3, 5))


# --- type ------------------------------------------------------------------------------
def wrap(text, fnt, width):
    lines = []
    for para in text.split('\n'):
        words, line = para.split(), ''
        for w in words:
            trial = (line + ' ' + w).strip()
            if fnt.getlength(trial) <= width or not line:
                line = trial
            else:
                lines.append(line)
                line = w
        lines.append(line)
    return lines


def text(img, xy, s, fnt, fill, anchor='la', shadow=None, outline=None, ow=2):
    d = ImageDraw.Draw(img)
    x, y = xy
    if shadow:
        d.text((x + ow + 1, y + ow + 1), s, font=fnt, fill=rgb(shadow), anchor=anchor)
    if outline:
        d.text((x, y), s, font=fnt, fill=rgb(fill), anchor=anchor, stroke_width=ow, stroke_fill=rgb(outline))
    else:
        d.text((x, y), s, font=fnt, fill=rgb(fill), anchor=anchor)


def block(img, box, s, fnt, fill, leading=1.2, align='center', shadow=None, outline=None, ow=2, valign='middle'):
    """Wrap s into box (x0, y0, x1, y1) and set it line by line.  Returns the bottom."""
    x0, y0, x1, y1 = box
    lines = wrap(s, fnt, x1 - x0)
    step = fnt.size * leading
    total = step * (len(lines) - 1) + fnt.size
    y = y0 if valign == 'top' else y0 + (y1 - y0 - total) / 2
    for ln in lines:
        if align == 'center':
            text(img, ((x0 + x1) / 2, y), ln, fnt, fill, 'ma', shadow, outline, ow)
        else:
            text(img, (x0, y), ln, fnt, fill, 'la', shadow, outline, ow)
        y += step
    return y


def finish(g, w, h):
    return g.image(SCALE).convert('RGB').crop((0, 0, w, h))


def grid_for(w, h, pal, fill):
    return Grid((w + SCALE - 1) // SCALE, (h + SCALE - 1) // SCALE, pal, fill)


# --- pieces of scenery ------------------------------------------------------------------
def dither_bands(g, y0, y1, colours, x0=0, x1=None):
    """Vertical gradient from colours[0] at y0 to colours[-1] at y1 in flat bands with a
    checkerboard seam between neighbours."""
    x1 = g.w - 1 if x1 is None else x1
    n = len(colours)
    for y in range(max(0, y0), min(g.h, y1 + 1)):
        t = (y - y0) / max(1, (y1 - y0)) * (n - 1)
        i = min(n - 2, int(t)) if n > 1 else 0
        frac = t - i
        for x in range(max(0, x0), min(g.w, x1 + 1)):
            if n == 1:
                k = colours[0]
            elif frac > 0.8 and (x + y) % 2 == 0:
                k = colours[i + 1]
            elif frac > 0.9:
                k = colours[i + 1]
            else:
                k = colours[i]
            g.g[y][x] = k


def stone_wall(g, x0, y0, x1, y1, face, joint, hi):
    for y in range(y0, y1 + 1):
        row = (y - y0) // 8
        for x in range(x0, x1 + 1):
            off = 0 if row % 2 == 0 else 7
            k = face
            if (y - y0) % 8 == 0 or (x - x0 + off) % 14 == 0:
                k = joint
            elif (y - y0) % 8 == 1 or (x - x0 + off) % 14 == 1:
                k = hi
            g.g[y][x] = k


def blue_square(g, x, y, s):
    """The blinking square of the curse, with a pale rim that suggests its glow."""
    g.part(rect(x, y, x + s - 1, y + s - 1), 'Bq', outline='Bg')


HERE = os.path.dirname(os.path.abspath(__file__))


def sprite(name):
    return read_map(os.path.join(HERE, 'sprites', name + '.txt'))


# --- the pictures -------------------------------------------------------------------------
def pictitle():
    # The window shows the upper-left 593 x 540 pixels, with the NEXT button over the
    # middle of the bottom 52: the title and Brisko keep above it, and leave the
    # room between them and NEXT to the line of keys the game draws there.
    W, H = 839, 624
    pal = dict(bk='#000000', g1='#120804', g2='#1e0e06', g3='#2a1408', st='#f2c14e', sd='#8a6a20')
    g = grid_for(W, H, pal, 'bk')
    # a warm glow behind Brisko
    for r, k in ((80, 'g1'), (66, 'g2'), (52, 'g3')):
        g.paint(circ(56, 92, r), k)
    # a few stars and acorns in the dark
    for (x, y) in ((150, 14), (186, 44), (124, 134), (190, 134), (12, 16), (230, 30), (262, 120), (240, 180),
                   (30, 190), (275, 200), (110, 196)):
        g.px([(x, y)], 'st')
        g.px([(x - 1, y), (x + 1, y), (x, y - 1), (x, y + 1)], 'sd')
    acorn = sprite('acorn')
    for i, (x, y) in enumerate(((172, 125), (222, 92), (255, 56), (214, 180))):
        a = acorn
        for _ in range(i):
            a = a.turned()
        g.blit(a, x, y)
    brisko(g, 62, 146, mood='smile', clothes=True, right='rest', left='wave', k=1.05, tail_side=-1, look=0.8)
    img = finish(g, W, H)
    gold, shadow = '#f4c542', '#5a3a08'
    text(img, (300, 30), 'The Adventures of', font('script', 54), gold, 'ma', shadow=shadow, ow=2)
    text(img, (432, 150), 'Brisko', font('script', 116), '#ffd866', 'ma', shadow='#6a3a08', ow=3)
    text(img, (436, 292), 'the Squirrel', font('script', 62), gold, 'ma', shadow=shadow, ow=2)
    # The keys in use are drawn over the card by the game, below the title.
    return img


def intro():
    W, H = 411, 488
    pal = dict(K='#3a1c0a', p0='#ead3a0', p1='#dcc088', p2='#c4a268', p3='#8a6a3a', nail='#505058', nh='#a8a8b0',
               fr='#5a3a1a', fb='#d8e4ec', fl='#b4c4d0', Bq='#0000ff', Bg='#6a6aff')
    g = grid_for(W, H, pal, 'p0')
    # aged paper: darker rim and a few stains
    for y in range(g.h):
        for x in range(g.w):
            d = min(x, y, g.w - 1 - x, g.h - 1 - y)
            if d < 2:
                g.g[y][x] = 'p3' if d == 0 else 'p2'
            elif d < 5 and (x * 7 + y * 3) % 5 == 0:
                g.g[y][x] = 'p1'
    g.paint(union(ell(20, 140, 9, 6), ell(118, 30, 7, 4), ell(112, 150, 6, 4)), 'p1')
    for (x, y) in ((6, 5), (g.w - 7, 5), (6, g.h - 7), (g.w - 7, g.h - 7)):
        g.part(circ(x + 0.5, y + 0.5, 2), 'nail', outline='K')
        g.px([(x, y - 1)], 'nh')
    # mugshot: Brisko in profile against a height chart
    fx0, fy0, fx1, fy1 = 35, 31, 101, 89
    g.part(rect(fx0, fy0, fx1, fy1), 'fb', outline='fr', thick=2)
    for y in range(fy0 + 4, fy1, 6):
        g.paint(rect(fx0, y, fx1, y), 'fl')
    bust = Grid(fx1 - fx0 + 1, fy1 - fy0 + 1, {})
    brisko(bust, 33, 104, mood='smile', right='rest', left='rest', k=0.88)
    g.blit(bust, fx0, fy0)
    # the King's seal: the blinking square
    for x in (12, g.w - 19):
        blue_square(g, x, 141, 7)
    img = finish(g, W, H)
    ink = '#3a2410'
    text(img, (W // 2, 14), 'WANTED', font('poster', 70), ink, 'ma')
    text(img, (W // 2, 278), 'BRISKO THE SQUIRREL', font('poster', 22), ink, 'ma')
    story = ('The Evil Bunny King has sent his whole bunny army after Brisko, '
             'and laid on him the curse of the blinking blue square. '
             'Brisko must fight his way through eleven levels, beat the King himself and break the curse!')
    block(img, (34, 308, W - 34, 420), story, font('serif-bold', 17), ink, leading=1.18)
    text(img, (W // 2, 430), 'By order of the Evil Bunny King', font('serif-italic', 18), '#6a1010', 'ma')
    return img


def picempty():
    # Shown at (32, 40) on the blue cover of the interlude, so the window cuts it off
    # 561 pixels in.  The scene keeps to the left 528 pixels and the rest is the
    # cover's own blue: the page stands on the cover with the same margin either side.
    W, H = 598, 369
    SHOWN = 528 // SCALE
    pal = dict(wall='#e8d4b0', wall2='#dcc49c', sh='#8a5a2a', shd='#5a3612', shl='#b07a40', fl='#9a6a3c', fl2='#845a30',
               dust='#c8b088', pan='#fff6dc', panr='#6a3a10', cover='#0000ff')
    g = grid_for(W, H, pal, 'wall')
    for x in range(0, SHOWN, 12):
        g.paint(rect(x, 0, x + 5, 100), 'wall2')
    # the pantry shelf, bare but for the rings the cans left in the dust
    g.part(rect(3, 18, 80, 21), 'sh', outline='shd')
    g.paint(rect(3, 18, 80, 18), 'shl')
    for x in (12, 27, 42, 57, 72):
        g.paint(ell(x, 17, 5, 1.2), 'dust')
    g.part(rect(8, 22, 10, 27), 'shd', outline=None)
    g.part(rect(73, 22, 75, 27), 'shd', outline=None)
    g.paint(rect(0, 101, g.w - 1, g.h - 1), 'fl')
    for y in range(104, g.h, 6):
        g.paint(rect(0, y, g.w - 1, y), 'fl2')
    r = brisko(g, 43, 114, mood='sad', right='hold', left='rest', right_can=(150, True), k=0.85, can_size=1.1)
    tear(g, *[int(v) for v in r.P(-7, -65)])
    # the last drop falling out of the can, and a shake of the can
    x, y = r.P(-10, -30)
    g.part(union(circ(x, y, 1.4), poly([(x - 1.2, y - 0.4), (x, y - 3), (x + 1.2, y - 0.4)])), 'B1', outline='B2')
    for (a, b, c, d) in ((-27, -52, -30, -55), (-28, -46, -32, -46), (-5, -52, -2, -55)):
        g.paint(r.Cap(a, b, c, d, 0.5), 'shd')
    # caption card
    g.part(rect(88, 8, 170, 114), 'pan', outline='panr', thick=2)
    g.paint(rect(SHOWN, 0, g.w - 1, g.h - 1), 'cover')
    img = finish(g, W, H)
    ink = '#3a1c0a'
    text(img, (387, 36), 'Oh no!', font('poster', 34), '#a01010', 'ma')
    msg = ('The Evil Bunny King has taken all of Brisko\'s beverages. '
           'Without them Brisko will slowly lose his power, '
           'and he is more prone to the blinking square.')
    block(img, (276, 84, 498, 330), msg, font('serif-bold', 22), ink, leading=1.22)
    return img


def gameover():
    # The window shows this picture from (32, 8) to about (625, 541), with the NEXT
    # button over the middle of its bottom strip, so everything that matters sits inside.
    W, H = 680, 604
    pal = dict(st='#4a4a58', sj='#2a2a34', sl='#5e5e6e', fl='#3a3030', fl2='#2a2222', bar='#1c1c22', bh='#8a8a98',
               bk='#101014', straw='#c8a040', straw2='#9a7a28')
    g = grid_for(W, H, pal, 'bk')
    stone_wall(g, 14, 38, 206, 130, 'st', 'sj', 'sl')
    g.paint(rect(14, 131, 206, 143), 'fl')
    for y in range(134, 144, 4):
        g.paint(rect(14, y, 206, y), 'fl2')
    g.paint(union(ell(150, 134, 20, 3), ell(70, 135, 16, 2.5)), 'straw')
    g.paint(union(ell(146, 134, 11, 1.2), ell(74, 135, 7, 1.0)), 'straw2')
    cx = 110
    r = brisko(g, cx, 138, mood='sad', right='bar', left='bar', k=1.0)
    tear(g, *[int(v) for v in r.P(-7, -65)])
    tear(g, *[int(v) for v in r.P(8, -63)])
    # the cage bars in front, two of them in his paws
    for x in [cx - 21 - 18 * i for i in range(6)] + [cx + 18 + 18 * i for i in range(6)]:
        g.part(rect(x, 38, x + 3, 143), 'bar', outline='bk')
        g.paint(rect(x + 1, 38, x + 1, 143), 'bh')
    for y in (40, 136):
        g.part(rect(14, y, 206, y + 3), 'bar', outline='bk')
        g.paint(rect(14, y + 1, 206, y + 1), 'bh')
    for sx in (-1, 1):
        front_paw(r, 20 * sx, -66)
    img = finish(g, W, H)
    cx = 328
    text(img, (cx, 18), 'GAME OVER', font('poster', 80), '#e01818', 'ma', outline='#000000', ow=4)
    line = 'The Evil Bunny King has locked Brisko up for life.'
    size = 26
    while font('serif-bold', size).getlength(line) > 560:
        size -= 1
    text(img, (cx, 442), line, font('serif-bold', size), '#ffffff', 'ma', outline='#000000', ow=2)
    return img


def end_scene(w, h):
    pal = dict(s1='#5aa8f0', s2='#7cc0f8', s3='#a4d8ff', s4='#cdeeff', su='#ffe45a', su2='#fff6a8',
               h1='#5cbc4a', h2='#3e9a34', h3='#2a7424', cl='#ffffff', cl2='#dceefa', Y='#ffd21e', y='#fff4a0',
               oo='#b07800', Rj='#ff2020', Bj='#0000ff', pan='#fff6dc', panr='#6a3a10')
    g = grid_for(w, h, pal, 's1')
    dither_bands(g, 0, 120, ['s1', 's2', 's3', 's4'])
    g.part(circ(146, 52, 11), 'su', outline='su2')
    for (cx, cy) in ((24, 56), (112, 70)):
        g.part(union(ell(cx, cy, 12, 4), ell(cx - 5, cy - 3, 6, 4), ell(cx + 4, cy - 4, 7, 5)), 'cl', outline='cl2')
    g.part(ell(40, 150, 120, 42), 'h2', outline='h3')
    g.part(ell(150, 160, 90, 45), 'h1', outline='h3')
    for (x, y) in ((20, 128), (60, 120), (100, 130), (130, 124), (150, 138), (30, 145)):
        g.px([(x, y), (x + 1, y - 1), (x + 2, y)], 'h3')
    # the King's crown, lost in the grass
    cr = g.part(poly([(120, 145), (119, 135), (124, 139), (128, 132), (132, 139), (137, 135), (136, 145)]), 'Y', outline='oo')
    g.paint(rect(119, 143, 137, 145), 'oo', within=cr)
    g.px([(128, 136)], 'Bj')
    g.px([(122, 141), (134, 141)], 'Rj')
    brisko(g, 70, 156, mood='drink', right='up', left='up', right_can=(145, False), left_can=(-145, False),
                 can_size=1.2, k=0.95)
    return g


def end_picture(n):
    w, h = (499, 479) if n == 1 else (498, 475)
    g = end_scene(499, 479)
    g.part(rect(5, 4, 161, 38), 'pan', outline='panr', thick=2)
    img = finish(g, 499, 479).crop((0, 0, w, h))
    ink = '#3a1c0a'
    if n == 1:
        text(img, (w // 2, 22), 'VICTORY!', font('poster', 36), '#a01010', 'ma')
        block(img, (30, 64, w - 30, 112), 'Brisko has beaten the Evil Bunny King and got his drinks back. '
              'But is the journey really over...?', font('serif-bold', 20), ink, leading=1.15)
    elif n == 2:
        block(img, (24, 20, w - 24, 112), 'The Evil Bunny King is defeated,\nand the curse of the '
              'blinking square is gone!', font('serif-bold', 23), ink, leading=1.35)
    else:
        text(img, (w // 2, 66), 'THE END', font('poster', 76), '#a01010', 'mm')
    return img


def photo():
    """The window's background picture: a snapshot of Brisko on a branch.  The window's
    left wall and ceiling lie over its first seven columns and rows, so the print, with
    its white border, fills the 38 x 39 pixels from (7, 7) that show.  Brisko is the
    sprite of the game made smaller, as a camera would see him."""
    from PIL import Image

    W, H, EDGE = 45, 46, 7
    pal = dict(b1='#9ccff0', b2='#c4e4f8', lf='#5aa840', lf2='#3a7e2c', br='#6a4424', br2='#8a5a30',
               fr='#f4f0e6', bk='#000000')
    g = Grid(W, H, pal, 'bk')
    x0, y0, x1, y1 = EDGE, EDGE, W - 1, H - 1
    print_area = g.paint(rect(x0, y0, x1, y1), 'b1')
    dither_bands(g, y0, y0 + 22, ['b2', 'b1'], x0, x1)
    g.paint(union(circ(x1 - 1, y0 + 2, 6), circ(x1 - 9, y0, 4)), 'lf', within=print_area)
    g.paint(union(circ(x1 - 1, y0 + 5, 2.5), circ(x1 - 9, y0 + 2, 1.5)), 'lf2', within=print_area)
    g.paint(rect(x0, y1 - 5, x1, y1), 'br')
    g.paint(rect(x0, y1 - 4, x1, y1 - 4), 'br2')
    img = g.image(1).convert('RGBA')
    sq = sprite('briskoright').image(1)
    sq = sq.crop(sq.getbbox())
    h = 32
    sq = sq.resize((round(sq.width * h / sq.height), h), Image.LANCZOS)
    # feet on the branch, in the middle of the print
    img.alpha_composite(sq, ((x0 + x1 + 1 - sq.width) // 2, y1 - 5 - h + 1))
    frame = Grid(W, H, pal)
    frame.paint(union(rect(x0, y0, x1, y0), rect(x0, y1, x1, y1), rect(x0, y0, x0, y1), rect(x1, y0, x1, y1)), 'fr')
    img.alpha_composite(frame.image(1))
    return img.convert('RGB')


SCENES = {
    'pictitle.jpg': pictitle,
    'intro.jpg': intro,
    'picempty.jpg': picempty,
    'gameover.jpg': gameover,
    'end1.jpg': lambda: end_picture(1),
    'end2.jpg': lambda: end_picture(2),
    'end3.jpg': lambda: end_picture(3),
    'frmBrisko.jpg': photo,
}
