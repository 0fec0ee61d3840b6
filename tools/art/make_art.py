#!/usr/bin/env python3
"""Writes the game's SVG art sources (resources/art) and the piece and table templates
(resources/Prefabs) that go with them.

Run from anywhere: python3 tools/art/make_art.py. The SVGs are committed so that an artist can
open and retouch them; re-running this script overwrites them. Colliders are derived from the
same shapes as the art, so a retouched car needs its template's points checked by hand.

Templates are written in the scene file form through the formatter (tools/scenefmt), taken from
$TEETER_SCENEFMT or a build folder; `make format-scenes` builds it.
"""
import json
import os
import pathlib
import subprocess
import sys

sys.dont_write_bytecode = True  # keep the source tree free of caches
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))

import cars  # noqa: E402
import challenge  # noqa: E402
import challenge_gold  # noqa: E402
import challenge_record  # noqa: E402
import duo  # noqa: E402
import interface  # noqa: E402
import menu  # noqa: E402
import match  # noqa: E402
import rank  # noqa: E402
import shop  # noqa: E402
import signin  # noqa: E402
import tables  # noqa: E402
import versus  # noqa: E402
import svgkit  # noqa: E402
from svgkit import Drawing, signed_area, silhouette, simple  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parents[2]
ART = ROOT / "resources" / "art"
PREFABS = ROOT / "resources" / "Prefabs"
PPU = 100.0  # pixels per world unit


def write(path, text):
    # Unchanged files keep their time stamps, so the build re-renders only what changed.
    if path.exists() and path.read_text(encoding="utf-8") == text:
        return
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(text, encoding="utf-8")


def write_json(path, data):
    write(path, json.dumps(data, indent=1, ensure_ascii=False) + "\n")


def scenefmt():
    candidates = [os.environ.get("TEETER_SCENEFMT")] + [
        str(ROOT / "build" / kind / "scenefmt") for kind in ("release", "debug")]
    for candidate in candidates:
        if candidate and os.access(candidate, os.X_OK):
            return candidate
    raise SystemExit("no scene formatter: run `make format-scenes` or set TEETER_SCENEFMT")


def write_template(path, data):
    formatted = subprocess.run([scenefmt(), "-"], input=json.dumps(data, ensure_ascii=False),
                               capture_output=True, text=True, encoding="utf-8", check=True)
    write(path, formatted.stdout)


def collider(drawing, canvas, pivot, max_points):
    """Collider points in world units relative to the sprite pivot, y up."""
    x0, y0, w, h = canvas
    px, py = x0 + pivot[0] * w, y0 + pivot[1] * h
    poly = silhouette(drawing.solids, max_points)
    if not simple(poly) or signed_area(poly) <= 0:
        raise SystemExit("collider outline is not a simple counter-clockwise polygon")
    return [[round((x - px) / PPU, 3), round((y - py) / PPU, 3)] for x, y in poly], poly


def coverage(poly, canvas):
    return signed_area(poly) / (canvas[2] * canvas[3])


def make_cars():
    for n in sorted(cars.CARS):
        d = Drawing(stroke=4)
        kind = cars.draw(n, d)
        canvas = d.canvas(margin=2)
        write(ART / "Sprites" / ("car%d.svg" % n), d.svg(canvas, "car%d: %s" % (n, kind)))
        points, poly = collider(d, canvas, (0.5, 0.5), 16)
        write_template(PREFABS / ("car%d.json" % n), {
            "name": "car%d" % n,
            "components": [
                {"type": "SpriteRenderer", "sprite": "Sprites/car%d" % n, "order": 0},
                {"type": "PolygonCollider2D", "points": points, "trigger": False},
                {"type": "drop"},
            ],
        })
        print("car%-3d %-12s %3d x %3d px, %2d points, covers %2.0f%%"
              % (n, kind, canvas[2], canvas[3], len(points), 100 * coverage(poly, canvas)))


def make_tables():
    for n, fn in enumerate(tables.TABLES, start=1):
        d = Drawing(stroke=4)
        fn(d)
        canvas = d.canvas(margin=0)
        write(ART / "Sprites" / "table" / ("gear%d.svg" % n), d.svg(canvas, "gear%d" % n))
        write_json(ART / "Sprites" / "table" / ("gear%d.sprite.json" % n), {"pivot": [0.5, 0]})
        points, poly = collider(d, canvas, (0.5, 0.0), 12)
        write_template(PREFABS / "table" / ("gear%d.json" % n), {
            "name": "gear%d" % n,
            "components": [
                {"type": "SpriteRenderer", "sprite": "Sprites/table/gear%d" % n, "order": 0},
                {"type": "PolygonCollider2D", "points": points, "trigger": False},
            ],
        })
        print("gear%-2d %-12s %3d x %3d px, %2d points, covers %2.0f%%"
              % (n, fn.__name__, canvas[2], canvas[3], len(points), 100 * coverage(poly, canvas)))


def interface_art(language):
    svgkit.LANGUAGE = language
    try:
        return {**interface.build(), **versus.build(), **challenge.build(), **challenge_gold.build(),
                **challenge_record.build(), **menu.build(), **match.build(), **signin.build(),
                **rank.build(), **shop.build(), **duo.build()}
    finally:
        svgkit.LANGUAGE = "zh"


def make_interface():
    chinese = interface_art("zh")
    for name, (svg, meta) in chinese.items():
        base = ART / pathlib.Path(name)
        write(base.with_name(base.name + ".svg"), svg)
        for suffix, data in meta.items():
            write_json(base.with_name(base.name + suffix), data)
        print(name)
    # A picture with words gets its English rendering beside it; the game shows it in English
    # in place of the Chinese one, with the Chinese one's pivot and border.
    for name, (svg, meta) in interface_art("en").items():
        base = ART / pathlib.Path(name)
        english = base.with_name(base.name + ".en.svg")
        if svg != chinese[name][0]:
            write(english, svg)
            print(name + " (en)")
        elif english.exists():
            english.unlink()


if __name__ == "__main__":
    make_cars()
    make_tables()
    make_interface()
