#!/usr/bin/env python3
"""Writes the game's icon, resources/icons/teeter.svg: two toy cars stacked on the table under a
sunny sky, on a rounded square. The cars are the game's own car art (resources/art/Sprites),
nested with their ids made unique. The build renders it to PNG at the usual icon sizes (the
desktop entry's and the window's).

Run from anywhere: python3 tools/art/icon.py (after tools/art/make_art.py wrote the cars)."""
import pathlib
import re

ROOT = pathlib.Path(__file__).resolve().parents[2]
SPRITES = ROOT / "resources" / "art" / "Sprites"
OUT = ROOT / "resources" / "icons" / "teeter.svg"
SIZE = 512
OUTLINE = "#2b2140"


def nested_car(number, x, y, width, angle, prefix):
    """The car's SVG as a nested picture `width` wide, its bottom-left at (x, y), turned by
    `angle` degrees about its centre."""
    text = (SPRITES / ("car%d.svg" % number)).read_text(encoding="utf-8")
    text = re.sub(r"<\?xml[^>]*\?>\s*", "", text)
    text = re.sub(r"<title>.*?</title>", "", text)
    text = re.sub(r'id="([^"]+)"', lambda m: 'id="%s%s"' % (prefix, m.group(1)), text)
    text = re.sub(r"url\(#([^)]+)\)", lambda m: "url(#%s%s)" % (prefix, m.group(1)), text)
    text = re.sub(r'href="#([^"]+)"', lambda m: 'href="#%s%s"' % (prefix, m.group(1)), text)
    w, h = (float(v) for v in re.search(r'width="([\d.]+)" height="([\d.]+)"', text).groups())
    height = width * h / w
    text = re.sub(r'width="[\d.]+" height="[\d.]+"',
                  'x="%g" y="%g" width="%g" height="%g"' % (x, y - height, width, height), text, count=1)
    cx, cy = x + width / 2, y - height / 2
    return '<g transform="rotate(%g %g %g)">%s</g>' % (angle, cx, cy, text), height


def main():
    parts = []
    parts.append('<?xml version="1.0" encoding="UTF-8"?>')
    parts.append('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">'
                 % (SIZE, SIZE, SIZE, SIZE))
    parts.append("<title>Teeter</title>")
    parts.append('<defs><linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">'
                 '<stop offset="0" stop-color="#5ec8ff"/><stop offset="1" stop-color="#b8ecff"/>'
                 '</linearGradient>'
                 '<linearGradient id="wood" x1="0" y1="0" x2="0" y2="1">'
                 '<stop offset="0" stop-color="#ffb547"/><stop offset="0.55" stop-color="#f08a24"/>'
                 '<stop offset="1" stop-color="#c96512"/></linearGradient>'
                 '<clipPath id="tile"><rect x="16" y="16" width="480" height="480" rx="104"/></clipPath>'
                 "</defs>")
    # The tile: sky, sun and a cloud, inside a dark rounded outline.
    parts.append('<g clip-path="url(#tile)">')
    parts.append('<rect x="0" y="0" width="512" height="512" fill="url(#sky)"/>')
    parts.append('<circle cx="392" cy="118" r="52" fill="#ffe066" stroke="#ffd23f" stroke-width="10"/>')
    parts.append('<g fill="#ffffff" opacity="0.95"><circle cx="118" cy="132" r="34"/>'
                 '<circle cx="160" cy="116" r="42"/><circle cx="204" cy="136" r="30"/>'
                 '<rect x="96" y="132" width="126" height="34" rx="17"/></g>')
    # Green hills behind the table.
    parts.append('<path d="M0,430 Q120,360 250,420 T512,400 L512,512 L0,512 Z" fill="#7ed957"/>')
    parts.append('<path d="M0,470 Q150,420 300,465 T512,455 L512,512 L0,512 Z" fill="#5cbf3a"/>')
    parts.append("</g>")
    # The table: a chunky slab on a post.
    parts.append('<rect x="232" y="392" width="48" height="90" rx="10" fill="#c96512" stroke="%s" '
                 'stroke-width="10"/>' % OUTLINE)
    parts.append('<rect x="92" y="360" width="328" height="50" rx="22" fill="url(#wood)" stroke="%s" '
                 'stroke-width="12"/>' % OUTLINE)
    parts.append('<rect x="112" y="368" width="288" height="12" rx="6" fill="#ffffff" opacity="0.45"/>')
    # Two cars stacked, the upper one tilted: the moment before it settles.
    lower, lower_h = nested_car(22, 120, 366, 272, 0, "a")
    parts.append(lower)
    upper, _ = nested_car(21, 150, 366 - lower_h + 14, 230, -9, "b")
    parts.append(upper)
    parts.append('<rect x="16" y="16" width="480" height="480" rx="104" fill="none" stroke="%s" '
                 'stroke-width="14"/>' % OUTLINE)
    parts.append("</svg>")
    text = "\n".join(parts) + "\n"
    OUT.parent.mkdir(parents=True, exist_ok=True)
    if not OUT.exists() or OUT.read_text(encoding="utf-8") != text:
        OUT.write_text(text, encoding="utf-8")


if __name__ == "__main__":
    main()
