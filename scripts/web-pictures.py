"""The pictures the page has of its own, made when the site is assembled:

    /usr/bin/python3 scripts/web-pictures.py SITE_FOLDER

- SITE/pictures/pictitle.jpg: the title card for the page, from
  assets/pictitle.jpg (the desktop's, which stays as it is): only the part the
  window shows (593 x 540 pixels from the top left of the title panel's
  600 x 600), so that the page can show it before the game is ready, as
  large as fits, where the game then draws it; at a quality for a line that
  may be slow:
  optimised tables, full colour resolution (halving it blurs the pixel art's
  red and green edges at the zoom the player sees it), and baseline, not
  progressive: a progressive picture takes twice as long to decode, and the
  page shows none of it before it is whole.
- SITE/icons/: the app's icons for the manifest, from the window icon
  assets/brisko.ico (Brisko, 46 x 48): 192 and 512 pixels square on a
  transparent ground, and "maskable" ones, where the platform cuts its own
  shape out of the square, Brisko inside the middle circle it always keeps
  (radius 40 % of the side) on a cream ground. Pixel art scaled by
  whole numbers with no smoothing, as packaging/make-icons does.

Needs Debian's python3-pil. The same bytes on every run."""
import os
import sys

from PIL import Image

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")

TITLE_SHOWN = (593, 540)  # of pictitle's panel: the window's inside
TITLE_QUALITY = 82
ICON_GROUND = (0xFF, 0xF3, 0xC4, 255)  # the cream of the title card's key line
SAFE_RADIUS = 0.4  # of the side: what every mask keeps of a maskable icon


def title(site):
    with Image.open(os.path.join(ROOT, "assets", "pictitle.jpg")) as im:
        im.load()
        w, h = min(im.width, TITLE_SHOWN[0]), min(im.height, TITLE_SHOWN[1])
        im.crop((0, 0, w, h)).save(os.path.join(site, "pictures", "pictitle.jpg"), "JPEG", quality=TITLE_QUALITY,
                                   subsampling=0, optimize=True)


def window_icon():
    with Image.open(os.path.join(ROOT, "assets", "brisko.ico")) as icon:
        icon.load()
        icon = icon.convert("RGBA")
    # Only the pixels that show: the art's own box.
    return icon.crop(icon.getbbox())


def placed(art, side, scale, ground):
    square = Image.new("RGBA", (side, side), ground)
    big = art.resize((art.width * scale, art.height * scale), Image.NEAREST)
    square.alpha_composite(big, ((side - big.width) // 2, (side - big.height) // 2))
    return square


def icons(site):
    art = window_icon()
    folder = os.path.join(site, "icons")
    os.makedirs(folder, exist_ok=True)
    for side in (192, 512):
        # As large as the square holds.
        scale = side // max(art.size)
        placed(art, side, scale, (0, 0, 0, 0)).save(os.path.join(folder, f"brisko-{side}.png"), optimize=True)
        # As large as the middle circle holds: the art's half diagonal
        # within the safe radius.
        half_diagonal = (art.width ** 2 + art.height ** 2) ** 0.5 / 2
        scale = max(1, int(SAFE_RADIUS * side / half_diagonal))
        placed(art, side, scale, ICON_GROUND).save(os.path.join(folder, f"brisko-maskable-{side}.png"), optimize=True)


def main():
    if len(sys.argv) != 2 or not os.path.isdir(os.path.join(sys.argv[1], "pictures")):
        sys.exit("usage: web-pictures.py SITE_FOLDER (with its pictures/ folder)")
    title(sys.argv[1])
    icons(sys.argv[1])


if __name__ == "__main__":
    main()
