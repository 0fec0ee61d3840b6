#!/usr/bin/python3
"""Copies what the browser page carries in its data, made lighter on the way.

    tools/web/page_data.py [--jobs N] --root ROOT --packs FOLDER SOURCE TARGET [SOURCE TARGET ...]

Every file under each SOURCE folder lands at the same path under its TARGET, but the desktop's
window icons (a page shows no window icon). A PNG goes through pngquant: at most 256 colours
with their transparency, chosen for the picture, without dithering (on the game's outlined art
and soft gradients dithering adds noise that costs more bytes than it saves) but for the
picture that is one smooth gradient, the play field's sky; pngquant keeps a picture as it was
when no palette reaches its quality floor. A sound (WAV) with nothing to hear
above 11 kHz (all there is at least 40 dB below the whole clip) is resampled to 22.05 kHz,
which keeps everything below; the others stay as they are. A JSON file is written without the
spaces that lay it out. A file already made from the same source (the same modification time)
with the same settings is left as it is, and files whose source went are removed.

The TARGET folders lie under ROOT, the page's file system. A picture in another language than
the game's first (NAME.en.png beside NAME.png) goes to a pack of its language instead,
FOLDER/teeter-LANGUAGE.data with its index teeter-LANGUAGE.json (each file's path in the page's
file system and where its bytes start and end), which the page fetches only while the game
plays in that language; --also adds a file made elsewhere to a pack (the English font).
"""
import argparse
import concurrent.futures
import json
import os
import pathlib
import re
import shutil
import subprocess
import sys

# pngquant's quality range (0-100): below the floor a picture stays as it is; it stops adding
# colours at the ceiling. Chosen by comparing the game's screens before and after (README).
QUALITY = "65-88"
# 4 of pngquant's 1 (slowest) to 11: as small as 1 within a percent, in a third of the time.
SPEED = "4"
# Pictures that are one smooth gradient over the whole screen show a palette's steps as bands:
# dithered, half strength, they do not (the play field's sky, seen through every match; by
# comparing screenshots). The others' share of gradients shows no bands undithered.
DITHERED = {"Sprites/bg.png"}
# A clip is resampled to RATE when what it has above HIGH_BAND (Hz) is QUIET_ABOVE_DB below it.
RATE, HIGH_BAND, QUIET_ABOVE_DB = 22050, 11025, 40.0
# A picture in another language: its name's language before the extension (zh is the first).
IN_LANGUAGE = re.compile(r"\.([a-z]{2})\.png$")
FIRST_LANGUAGE = "zh"
# The window icons are the desktop's.
LEFT_OUT = {"icons"}


def quantize(source, target, dither):
    temporary = target.with_name(target.name + ".part")
    done = subprocess.run(["pngquant", "--floyd=0.5" if dither else "--nofs", "--quality=" + QUALITY,
                           "--speed", SPEED, "--strip", "--force", "--output", str(temporary), "--", str(source)],
                          stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    # 99: no palette reaches the quality floor; 98: the quantized file would be larger.
    if done.returncode in (98, 99):
        shutil.copyfile(source, temporary)
    elif done.returncode != 0:
        raise RuntimeError(f"pngquant failed on {source}: {done.stderr.strip()}")
    os.replace(temporary, target)


def rms_db(wav, *effects):
    """The RMS level of the clip (after sox's `effects`), in dB of full scale."""
    done = subprocess.run(["sox", str(wav), "-n", *effects, "stats"], capture_output=True, text=True)
    for line in done.stderr.splitlines():
        if line.startswith("RMS lev dB"):
            return float(line.split()[3])
    raise RuntimeError(f"sox cannot measure {wav}: {done.stderr.strip()}")


def resample(source, target):
    if rms_db(source) - rms_db(source, "sinc", str(HIGH_BAND)) < QUIET_ABOVE_DB:
        shutil.copyfile(source, target)
        return
    temporary = target.with_name(target.name + ".part.wav")
    done = subprocess.run(["sox", str(source), "-r", str(RATE), str(temporary)],
                          capture_output=True, text=True)
    if done.returncode != 0:
        raise RuntimeError(f"sox cannot resample {source}: {done.stderr.strip()}")
    os.replace(temporary, target)


def make(source, target, relative):
    target.parent.mkdir(parents=True, exist_ok=True)
    if source.suffix == ".png":
        quantize(source, target, relative.as_posix() in DITHERED)
    elif source.suffix == ".wav":
        resample(source, target)
    elif source.suffix == ".json":
        try:
            text = json.loads(source.read_text(encoding="utf-8"))
        except ValueError as error:
            raise RuntimeError(f"{source} does not read as JSON: {error}") from error
        target.write_text(json.dumps(text, ensure_ascii=False, separators=(",", ":")), encoding="utf-8")
    else:
        shutil.copyfile(source, target)
    shutil.copystat(source, target)


def language_of(path):
    match = IN_LANGUAGE.search(path.name)
    return match.group(1) if match and match.group(1) != FIRST_LANGUAGE else None


def write_packs(languages_root, packs, also):
    """teeter-LANGUAGE.data and .json from each language's folder and the files `also` adds to
    it; packs of languages gone go."""
    made = set()
    folders = sorted(p for p in languages_root.iterdir() if p.is_dir()) if languages_root.exists() else []
    for folder in folders:
        index, data = {}, bytearray()
        files = [("/" + p.relative_to(folder).as_posix(), p) for p in sorted(folder.rglob("*")) if p.is_file()]
        files += [(at, pathlib.Path(path)) for language, at, path in also if language == folder.name]
        for at, path in files:
            content = path.read_bytes()
            index[at] = [len(data), len(data) + len(content)]
            data += content
        name = "teeter-" + folder.name
        (packs / (name + ".data")).write_bytes(bytes(data))
        (packs / (name + ".json")).write_text(json.dumps(index, ensure_ascii=False, sort_keys=True), encoding="utf-8")
        made.update((name + ".data", name + ".json"))
    for old in packs.glob("teeter-*"):
        if re.fullmatch(r"teeter-[a-z]{2}\.(data|json)", old.name) and old.name not in made:
            old.unlink()


def main():
    parser = argparse.ArgumentParser(description=__doc__.strip().splitlines()[0])
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 1)
    parser.add_argument("--root", type=pathlib.Path, required=True, help="the page's file system")
    parser.add_argument("--packs", type=pathlib.Path, required=True, help="where the language packs go")
    parser.add_argument("--also", nargs=3, action="append", default=[], metavar=("LANGUAGE", "AT", "FILE"),
                        help="a file of another language's pack, at AT in the page's file system")
    parser.add_argument("folders", nargs="+", type=pathlib.Path, help="SOURCE TARGET pairs")
    args = parser.parse_args()
    if len(args.folders) % 2:
        parser.error("the folders come in SOURCE TARGET pairs")
    pairs = list(zip(args.folders[0::2], args.folders[1::2]))
    languages_root = args.root.with_name(args.root.name + "-languages")
    # Made with other settings than these, every file is made again.
    settings = json.dumps([QUALITY, SPEED, sorted(DITHERED), RATE, HIGH_BAND, QUIET_ABOVE_DB])
    made_with = args.root.with_name(args.root.name + ".settings")
    same_settings = made_with.exists() and made_with.read_text(encoding="utf-8") == settings
    work, wanted = [], set()
    for source_root, target_root in pairs:
        for source in sorted(source_root.rglob("*")):
            relative = source.relative_to(source_root)
            if source.is_dir() or relative.parts[0] in LEFT_OUT:
                continue
            target = target_root / relative
            language = language_of(source)
            if language:
                target = languages_root / language / target.relative_to(args.root)
            wanted.add(target)
            if not same_settings or not target.exists() or target.stat().st_mtime_ns != source.stat().st_mtime_ns:
                work.append((source, target, relative))
    for made_root in [t for _, t in pairs] + [languages_root]:
        if made_root.exists():
            for old in sorted(made_root.rglob("*"), reverse=True):
                if old.is_file() and old not in wanted:
                    old.unlink()
                elif old.is_dir() and not any(old.iterdir()):
                    old.rmdir()
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        for future in [pool.submit(make, *job) for job in work]:
            future.result()
    write_packs(languages_root, args.packs, args.also)
    made_with.write_text(settings, encoding="utf-8")


if __name__ == "__main__":
    try:
        main()
    except RuntimeError as error:
        sys.exit(f"page_data: {error}")
