#!/usr/bin/python3
"""Makes the linked page an app that installs and plays offline, and writes compressed copies.

    tools/web/page_site.py --dir build/web --icon resources/icons/teeter.svg --worker tools/web/sw.js

Into the page's folder: the icons rendered from the game icon's vector source (192 and 512
pixels, a maskable one with the picture inside the safe zone on a full square, the apple touch
icon and favicon.ico), the web app manifest, and the service worker with the build's name (a
hash of its files) and each file's hash, so that a new build replaces an old one whole. Then a
gzip and a brotli copy beside every file the page fetches (NAME.gz, NAME.br), which serve.py
sends to browsers that take them; a copy newer than its file is kept.
"""
import argparse
import concurrent.futures
import gzip
import hashlib
import json
import os
import pathlib
import re
import shutil
import struct
import subprocess
import sys

# What the linked page is made of, and what it fetches only when a text needs it.
PAGE_FILES = ["teeter.html", "teeter.js", "teeter.wasm", "teeter.data"]
ON_DEMAND = ["fonts/wqy-microhei.ttf"]
MANIFEST = "teeter.webmanifest"
WORKER = "sw.js"
# Kept for offline play: what the page itself fetches, and its tab's icon. The other icons are
# the launcher's, fetched by the browser when the game is installed (online), and kept by the
# system from then on.
KEPT = PAGE_FILES + [MANIFEST, "favicon.ico"]
# The page's colours: the sky at the top of the screen (the bars' top colour) and the loading
# screen's.
THEME_COLOUR = "#5fb8f0"
BACKGROUND_COLOUR = "#7cc8f4"
# The maskable icon's picture fills this share of its side: a launcher may cut the square to a
# circle 80 % of its side across, and the picture's rounded tile keeps its cars and table inside.
MASKABLE_SHARE = 0.72
# Files compressed for the browsers that take them: text and the wasm and data, not PNGs.
COMPRESSED = (".html", ".js", ".wasm", ".data", ".ttf", ".webmanifest", ".json")


def render(svg_text, size, output):
    """The SVG as a PNG of size x size, quantized as the page's pictures are, but dithered: the
    icon's sky is one smooth gradient."""
    output.parent.mkdir(parents=True, exist_ok=True)
    subprocess.run(["rsvg-convert", "--format=png", f"--width={size}", f"--height={size}",
                    f"--output={output}"], input=svg_text.encode(), check=True)
    done = subprocess.run(["pngquant", "--floyd=0.5", "--quality=65-90", "--speed", "4", "--strip",
                           "--force", "--ext", ".png", "--", str(output)], stderr=subprocess.PIPE, text=True)
    # 98 and 99: kept as rendered (no smaller, or no palette good enough).
    if done.returncode not in (0, 98, 99):
        sys.exit(f"page_site: pngquant failed on {output}: {done.stderr.strip()}")


def maskable(svg_text):
    """The icon on a full square of its own sky, shrunk into the maskable safe zone."""
    inner = re.sub(r"<\?xml[^>]*\?>\s*", "", svg_text)
    size = float(re.search(r'viewBox="0 0 ([\d.]+) ', inner).group(1))
    side = size * MASKABLE_SHARE
    at = (size - side) / 2
    inner = re.sub(r"<svg ", f'<svg x="{at:g}" y="{at:g}" ', inner, count=1)
    inner = re.sub(r'(<svg [^>]*?)width="[\d.]+" height="[\d.]+"',
                   rf'\1width="{side:g}" height="{side:g}"', inner, count=1)
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{size:g}" height="{size:g}" '
            f'viewBox="0 0 {size:g} {size:g}"><defs><linearGradient id="maskSky" x1="0" y1="0" '
            f'x2="0" y2="1"><stop offset="0" stop-color="#5ec8ff"/><stop offset="1" '
            f'stop-color="#b8ecff"/></linearGradient></defs><rect width="{size:g}" height="{size:g}" '
            f'fill="url(#maskSky)"/>{inner}</svg>')


def favicon(svg_text, output, work):
    """favicon.ico: the icon at 16, 32 and 48 pixels, each stored as a PNG in the icon file."""
    images = []
    for size in (16, 32, 48):
        png = work / f"favicon-{size}.png"
        render(svg_text, size, png)
        images.append((size, png.read_bytes()))
        png.unlink()
    header = struct.pack("<HHH", 0, 1, len(images))
    offset = len(header) + 16 * len(images)
    entries, data = b"", b""
    for size, png in images:
        entries += struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(png), offset + len(data))
        data += png
    output.write_bytes(header + entries + data)


def icons(folder, svg_path):
    svg_text = svg_path.read_text(encoding="utf-8")
    masked = maskable(svg_text)
    made = {}
    for name, text, size in (("icons/icon-192.png", svg_text, 192), ("icons/icon-512.png", svg_text, 512),
                             ("icons/maskable-192.png", masked, 192), ("icons/maskable-512.png", masked, 512),
                             # iOS fills transparent corners with black: the full square instead.
                             ("icons/apple-touch-icon.png", masked, 180)):
        render(text, size, folder / name)
        made[name] = size
    favicon(svg_text, folder / "favicon.ico", folder)
    return made


def manifest(folder, icon_sizes):
    icons_listed = [{"src": name, "sizes": f"{size}x{size}", "type": "image/png",
                     "purpose": "maskable" if "maskable" in name else "any"}
                    for name, size in icon_sizes.items() if "apple" not in name]
    text = {
        "name": "Teeter",
        "short_name": "Teeter",
        "description": "把小车一辆辆叠上桌子，别让它们掉下去。",
        "lang": "zh-CN",
        "dir": "ltr",
        "start_url": "teeter.html",
        "scope": "./",
        "id": "teeter.html",
        "display": "standalone",
        "orientation": "portrait",
        "theme_color": THEME_COLOUR,
        "background_color": BACKGROUND_COLOUR,
        "categories": ["games"],
        "icons": icons_listed,
        # The page speaks English too; browsers that read manifest translations show this.
        "translations": {
            "en": {
                "name": "Teeter: Toy Car Tower",
                "short_name": "Teeter",
                "description": "Stack toy cars on a wobbly table without letting one fall.",
            },
        },
    }
    (folder / MANIFEST).write_text(json.dumps(text, ensure_ascii=False, indent=2) + "\n", encoding="utf-8")


def sha256(path):
    return hashlib.sha256(path.read_bytes()).hexdigest()


def worker(folder, template, files, on_demand):
    hashes = {name: sha256(folder / name) for name in files}
    demand = {name: sha256(folder / name) for name in on_demand}
    build = hashlib.sha256(json.dumps([hashes, demand], sort_keys=True).encode()).hexdigest()[:16]
    text = template.read_text(encoding="utf-8")
    for marker, value in (("'@BUILD@'", json.dumps(build)),
                          ("/*@FILES@*/ {}", json.dumps(hashes, sort_keys=True)),
                          ("/*@ON_DEMAND@*/ {}", json.dumps(demand, sort_keys=True))):
        if marker not in text:
            sys.exit(f"page_site: {template} has no {marker}")
        text = text.replace(marker, value)
    (folder / WORKER).write_text(text, encoding="utf-8")
    return build


def on_demand_files(folder):
    """What the page fetches only when it needs it: the whole font, and the packs of pictures in
    other languages, fetched only while the game plays in one."""
    return ON_DEMAND + sorted(p.name for p in folder.glob("teeter-*.*")
                              if re.fullmatch(r"teeter-[a-z]{2}\.(data|json)", p.name))


def compress(path):
    """NAME.gz and NAME.br beside NAME, unless both are newer than it."""
    source_time = path.stat().st_mtime_ns
    copies = [path.with_name(path.name + ".gz"), path.with_name(path.name + ".br")]
    if all(c.exists() and c.stat().st_mtime_ns >= source_time for c in copies):
        return
    data = path.read_bytes()
    copies[0].write_bytes(gzip.compress(data, 9, mtime=0))
    # The copy gets a time of its own, not its file's: serve.py sends only copies no older than it.
    subprocess.run(["brotli", "--quality=11", "--force", "--no-copy-stat", f"--output={copies[1]}", str(path)],
                   check=True)
    # Readable by the web server like the file itself (brotli makes its own copy private).
    os.chmod(copies[1], 0o644)


def main():
    parser = argparse.ArgumentParser(description=__doc__.strip().splitlines()[0])
    parser.add_argument("--dir", type=pathlib.Path, required=True, help="the linked page's folder")
    parser.add_argument("--icon", type=pathlib.Path, required=True, help="the game icon's SVG")
    parser.add_argument("--worker", type=pathlib.Path, required=True, help="the service worker's template")
    args = parser.parse_args()
    folder = args.dir
    for name in PAGE_FILES + ON_DEMAND:
        if not (folder / name).is_file():
            sys.exit(f"page_site: no {name} in {folder}")
    icon_sizes = icons(folder, args.icon)
    manifest(folder, icon_sizes)
    files = KEPT
    on_demand = on_demand_files(folder)
    build = worker(folder, args.worker, files, on_demand)
    # brotli's best setting takes seconds on the wasm and the data: the files go in parallel.
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 1) as pool:
        for done in [pool.submit(compress, folder / name) for name in files + on_demand + [WORKER]
                     if name.endswith(COMPRESSED)]:
            done.result()
    print(f"page_site: build {build}, {len(files)} files kept for offline play")


if __name__ == "__main__":
    if not all(shutil.which(tool) for tool in ("brotli", "rsvg-convert", "pngquant")):
        sys.exit("page_site: needs brotli, rsvg-convert and pngquant (tools/install-deps.sh installs them)")
    main()
