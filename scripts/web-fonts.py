"""Cuts the three faces of Liberation Serif the page draws with down to the
characters the game's scene can show, as WOFF2:

    /usr/bin/python3 scripts/web-fonts.py FONT_FOLDER OUT_FOLDER

writes OUT_FOLDER/LiberationSerif-{Regular,Bold,Italic}.woff2 from
FONT_FOLDER/LiberationSerif-*.ttf (Debian's fonts-liberation2), and
OUT_FOLDER/LICENSE: what was done to them, then the fonts' copyright and
licence as Debian ships them. Needs python3-fonttools and python3-brotli.

Everything else of a face is kept as it is: the metrics (ascent, descent, line
gap, each glyph's advance and the kerning between the glyphs kept), the
hinting, so the text is laid out and drawn as with the whole face. "Liberation"
is a Reserved Font Name of the fonts' licence (SIL OFL 1.1), which a modified
font may not carry: the cut faces are named "Brisko Serif", the family the
page's style sheet gives them, and keep the copyright and licence records.
"""
import os
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

# Every text the scene shows in the page's own faces (the help boxes and the
# menus are HTML, in the browser's face):
# - the labels NUTS:, LIVES:, SCORE:, LEVEL: (bold) and NEXT... (regular),
#   from the catalogue of objects;
# - PAUSE (italic) and "LEVEL " with the level's number (regular), the big
#   captions of the flow of screens;
# - the four read-outs (bold): whole numbers written plain ("-3") or with a
#   blank for the sign (" 3").
# Each face gets all of them, so a caption drawn in another face than today's
# still finds its letters.
TEXT = "NUTS: LIVES: SCORE: LEVEL: NEXT... PAUSE LEVEL -0123456789"

FACES = ("Regular", "Bold", "Italic")
FAMILY = "Brisko Serif"
COPYRIGHT = "/usr/share/doc/fonts-liberation2/copyright"
NOTICE = f"""The faces in this folder are Liberation Serif (Regular, Bold, Italic), cut
with fontTools' subsetter to the characters the game draws,

    {TEXT}

and renamed "{FAMILY}": the licence below reserves the name "Liberation" to
the unmodified fonts.

"""


def rename(font, face):
    """The family's names in the name table, the copyright and licence
    records left alone."""
    full = FAMILY if face == "Regular" else f"{FAMILY} {face}"
    names = {
        1: FAMILY,  # family
        3: f"{FAMILY} {face}: a subset of Liberation Serif",  # unique identifier
        4: full,  # full name
        6: full.replace(" ", ""),  # PostScript name
        16: FAMILY,  # typographic family
        17: face,  # typographic subfamily
    }
    table = font["name"]
    for record in list(table.names):
        if record.nameID in names:
            table.setName(names[record.nameID], record.nameID, record.platformID, record.platEncID, record.langID)


def cut(source, target, face):
    options = subset.Options()
    options.flavor = "woff2"
    options.layout_features = ["*"]  # kerning and the rest, for the glyphs kept
    options.legacy_kern = True  # the old kern table too, for a shaper that reads only that
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.notdef_outline = True
    options.hinting = True
    options.recalc_bounds = False
    options.recalc_timestamp = False  # the same bytes on every assembly
    font = TTFont(source, recalcBBoxes=False, recalcTimestamp=False)
    subsetter = subset.Subsetter(options)
    subsetter.populate(text=TEXT)
    subsetter.subset(font)
    rename(font, face)
    font.flavor = "woff2"
    font.save(target, reorderTables=True)


def main():
    if len(sys.argv) != 3 or not os.path.isdir(sys.argv[1]):
        sys.exit("usage: web-fonts.py FONT_FOLDER OUT_FOLDER")
    source, out = sys.argv[1:]
    os.makedirs(out, exist_ok=True)
    for face in FACES:
        path = os.path.join(source, f"LiberationSerif-{face}.ttf")
        if not os.path.exists(path):
            sys.exit(f"web-fonts.py: no {path} (Debian's fonts-liberation2)")
        cut(path, os.path.join(out, f"LiberationSerif-{face}.woff2"), face)
    try:
        with open(COPYRIGHT, encoding="utf-8") as f:
            licence = f.read()
    except OSError:
        licence = "Copyright and licence: see Debian's fonts-liberation2 (SIL Open Font License 1.1).\n"
    with open(os.path.join(out, "LICENSE"), "w", encoding="utf-8") as f:
        f.write(NOTICE + licence)


if __name__ == "__main__":
    # fontTools reports each table it drops (FFTM, FontForge's time stamps).
    import logging

    logging.getLogger("fontTools.subset").setLevel(logging.ERROR)
    main()
