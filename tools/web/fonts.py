#!/usr/bin/python3
"""Cuts a font of the game (Debian's) down to the characters the game shows, for the browser build.

    tools/web/fonts.py SHOWN_TEXT FONT SHOWN_FONT [WHOLE_FONT]

SHOWN_FONT: the font's first face (the one the game opens) cut down to the characters in
SHOWN_TEXT (tools/web/shown_text.py) that it has, which the page carries in its data.
WHOLE_FONT, for the game's first font only: every character of the same face, which the page
fetches only when a text has a character the cut one lacks (a name typed in rare characters);
then every shown character must be in the face, and the script fails naming those that are not.
Both keep the face's outlines, metrics and hinting as they are, so that a text draws to the same
pixels with either and with the desktop's font.
"""
import pathlib
import sys

from fontTools import subset  # Debian's python3-fonttools
from fontTools.ttLib import TTCollection, TTFont

# The game opens the collection's first face (WenQuanYi Micro Hei, not its Mono face).
FACE = 0


def cut(font_path, output, unicodes):
    options = subset.Options()
    options.font_number = FACE
    # The game draws with FreeType alone (its SDL_ttf has no HarfBuzz): the substitutions and
    # positionings of the layout tables and the vertical metrics are never read, so they go,
    # and the glyphs only they reach go with them. Outlines, metrics, hinting and names stay.
    options.layout_features = []
    options.drop_tables += ["GSUB", "GPOS", "GDEF", "vhea", "vmtx", "FFTM"]
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.notdef_outline = True
    options.glyph_names = False
    options.hinting = True
    font = subset.load_font(font_path, options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=unicodes)
    subsetter.subset(font)
    output.parent.mkdir(parents=True, exist_ok=True)
    subset.save_font(font, str(output), options)


def main():
    if len(sys.argv) not in (4, 5):
        sys.exit(__doc__.strip().splitlines()[2].strip())
    shown_text, font_path, shown_font = sys.argv[1:4]
    shown = {ord(c) for c in pathlib.Path(shown_text).read_text(encoding="utf-8") if c != "\n"}
    face = TTCollection(font_path).fonts[FACE] if font_path.endswith(".ttc") else TTFont(font_path)
    has = set(face.getBestCmap())
    if len(sys.argv) == 5:
        missing = sorted(shown - has)
        if missing:
            sys.exit("fonts: the game shows characters its font does not have: " +
                     " ".join(f"U+{c:04X} {chr(c)}" for c in missing))
        cut(font_path, pathlib.Path(sys.argv[4]), sorted(has))
    cut(font_path, pathlib.Path(shown_font), sorted(shown & has))


if __name__ == "__main__":
    main()
