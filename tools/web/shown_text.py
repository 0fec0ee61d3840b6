#!/usr/bin/python3
"""Gathers every character the game can show, from everywhere its texts come from.

    tools/web/shown_text.py OUTPUT

The texts of the scenes and templates (resources/Scenes, resources/Prefabs), the settings
(resources/config), the tables of texts in each language (resources/Texts), the data tables (resources/Tables: the word list a name is checked
against, among them) and the string literals of the code (src/: the opponents' names, the name
field's tips, the texts screens put together), and the printable ASCII a player may type. Writes
them to OUTPUT as UTF-8, one line, sorted by code point: the characters the browser build's
font is cut down to. A text added anywhere there is in the next build's font by itself; a test
checks that the scenes show nothing outside this set.
"""
import json
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
# Always in: what a player types on a Latin keyboard, and the space between words.
PRINTABLE_ASCII = {chr(c) for c in range(0x20, 0x7F)}


def json_strings(value):
    """Every string value in a JSON document (keys are names, never shown)."""
    if isinstance(value, str):
        yield value
    elif isinstance(value, list):
        for item in value:
            yield from json_strings(item)
    elif isinstance(value, dict):
        for item in value.values():
            yield from json_strings(item)


def table_cells(text):
    """The cells of a table source: every line but the comments."""
    for line in text.splitlines():
        if not line.startswith("#"):
            yield from line.split("\t")


def string_literals(source):
    """The contents of the C++ string and character literals in `source`, comments skipped.
    Escapes are left as written: only what is not ASCII matters here."""
    i, n = 0, len(source)
    while i < n:
        c = source[i]
        if source.startswith("//", i):
            i = source.find("\n", i)
            i = n if i < 0 else i
        elif source.startswith("/*", i):
            i = source.find("*/", i + 2)
            i = n if i < 0 else i + 2
        elif c == "R" and source.startswith('R"', i) and (i == 0 or not (source[i - 1].isalnum() or source[i - 1] == "_")):
            open_paren = source.find("(", i + 2)
            delimiter = ")" + source[i + 2:open_paren] + '"'
            end = source.find(delimiter, open_paren)
            end = n if end < 0 else end
            yield source[open_paren + 1:end]
            i = end + len(delimiter)
        elif c in "\"'":
            j = i + 1
            while j < n and source[j] != c and source[j] != "\n":
                j += 2 if source[j] == "\\" else 1
            yield source[i + 1:j]
            i = j + 1
        else:
            i += 1


def gather(root=ROOT):
    shown = set(PRINTABLE_ASCII)
    resources = root / "resources"
    for folder in ("Scenes", "Prefabs", "config", "Texts"):
        for path in sorted((resources / folder).rglob("*.json")):
            for text in json_strings(json.loads(path.read_text(encoding="utf-8"))):
                shown.update(text)
    for path in sorted((resources / "Tables").glob("*.tsv")):
        for cell in table_cells(path.read_text(encoding="utf-8")):
            shown.update(cell)
    for path in sorted((root / "src").rglob("*")):
        if path.suffix in (".cpp", ".h"):
            for literal in string_literals(path.read_text(encoding="utf-8")):
                shown.update(literal)
    # Line breaks and tabs are layout, not glyphs.
    return sorted(c for c in shown if c >= " " and c != "\x7f")


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__.strip().splitlines()[2].strip())
    output = pathlib.Path(sys.argv[1])
    output.parent.mkdir(parents=True, exist_ok=True)
    output.write_text("".join(gather()) + "\n", encoding="utf-8")


if __name__ == "__main__":
    main()
