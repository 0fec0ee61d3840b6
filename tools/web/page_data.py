#!/usr/bin/python3
"""Copies what the browser page carries in its data, made lighter on the way.

    tools/web/page_data.py [--jobs N] SOURCE TARGET [SOURCE TARGET ...]

Every file under each SOURCE folder lands at the same path under its TARGET, but the desktop's
window icons (a page shows no window icon). A PNG goes through pngquant: at most 256 colours
with their transparency, chosen for the picture, without dithering (on the game's outlined art
and soft gradients dithering adds noise that costs more bytes than it saves); pngquant keeps a
picture as it was when no palette reaches its quality floor. A sound (WAV) with nothing to hear
above 11 kHz (all there is at least 40 dB below the whole clip) is resampled to 22.05 kHz,
which keeps everything below; the others stay as they are. A JSON file is written without the
spaces that lay it out. A file already made from the same source (the same modification time)
is left as it is, and files whose source went are removed.
"""
import argparse
import concurrent.futures
import json
import os
import pathlib
import shutil
import subprocess
import sys

# pngquant's quality range (0-100): below the floor a picture stays as it is; it stops adding
# colours at the ceiling. Chosen by comparing the game's screens before and after (README).
QUALITY = "65-90"
# 4 of pngquant's 1 (slowest) to 11: as small as 1 within a percent, in a third of the time.
SPEED = "4"
# A clip is resampled to RATE when what it has above HIGH_BAND (Hz) is QUIET_ABOVE_DB below it.
RATE, HIGH_BAND, QUIET_ABOVE_DB = 22050, 11025, 40.0
# The window icons are the desktop's.
LEFT_OUT = {"icons"}


def quantize(source, target):
    temporary = target.with_name(target.name + ".part")
    done = subprocess.run(["pngquant", "--nofs", "--quality=" + QUALITY, "--speed", SPEED, "--strip",
                           "--force", "--output", str(temporary), "--", str(source)],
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


def make(source, target):
    target.parent.mkdir(parents=True, exist_ok=True)
    if source.suffix == ".png":
        quantize(source, target)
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


def main():
    parser = argparse.ArgumentParser(description=__doc__.strip().splitlines()[0])
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 1)
    parser.add_argument("folders", nargs="+", type=pathlib.Path, help="SOURCE TARGET pairs")
    args = parser.parse_args()
    if len(args.folders) % 2:
        parser.error("the folders come in SOURCE TARGET pairs")
    pairs = list(zip(args.folders[0::2], args.folders[1::2]))
    work = []
    for source_root, target_root in pairs:
        wanted = set()
        for source in sorted(source_root.rglob("*")):
            relative = source.relative_to(source_root)
            if source.is_dir() or relative.parts[0] in LEFT_OUT:
                continue
            target = target_root / relative
            wanted.add(target)
            if not target.exists() or target.stat().st_mtime_ns != source.stat().st_mtime_ns:
                work.append((source, target))
        if target_root.exists():
            for old in sorted(target_root.rglob("*"), reverse=True):
                if old.is_file() and old not in wanted:
                    old.unlink()
                elif old.is_dir() and not any(old.iterdir()):
                    old.rmdir()
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        for future in [pool.submit(make, *job) for job in work]:
            future.result()


if __name__ == "__main__":
    try:
        main()
    except RuntimeError as error:
        sys.exit(f"page_data: {error}")
