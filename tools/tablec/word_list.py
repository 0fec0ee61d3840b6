#!/usr/bin/env python3
"""Adds an openly licensed list of bad words to the name check's table, resources/Tables/banid.tsv.

    npm install --prefix /tmp/words naughty-words@1.2.0
    tools/tablec/word_list.py /tmp/words/node_modules/naughty-words resources/Tables/banid.tsv

The list is "List of Dirty, Naughty, Obscene, and Otherwise Bad Words" by Shutterstock, published
as the npm package naughty-words under the Creative Commons Attribution 4.0 licence. Every row
after the table's "# Word list" comment is rewritten; the game's own rows above it stay as they
are. Needs the English word list /usr/share/dict/words (Debian package wamerican), used to leave
out words that sit inside harmless words.

Which words are taken, Chinese first, then Japanese and English, then the other languages in the
order of their file names:
- only words a valid name can contain (Chinese ideographs U+4E00 to U+9FA5, ASCII letters and
  digits): a word with a space, a hyphen or an accent can never match;
- no single ideographs: most of them also carry harmless meanings (性, 乳, 幹);
- no Latin word found inside an English word that is neither one of its own forms nor carries
  another bad word ("cum" sits in "document", "butt" in "butterfly"): such a word would refuse
  ordinary names;
- no word the table already holds, in any letter case;
- Latin words in their lower-case, Capitalised and UPPER-CASE forms, since the check compares
  letter case exactly; the forms of one word stay together, and words stop where the name
  check's last ID (4039) is reached.
"""

import json
import pathlib
import re
import sys

LAST_ID = 4039
MARKER = "# Word list"
# The players' languages first: the IDs may run out before the list does.
FIRST = {"zh": 0, "ja": 1, "en": 2}
NAME_ALPHABET = re.compile(r"^[\u4e00-\u9fa5A-Za-z0-9]+$")
LATIN = re.compile(r"^[A-Za-z0-9]+$")
# Endings that make a word one of the forms of a shorter one ("fucker", "vaginal").
ENDINGS = ("", "s", "es", "ed", "d", "er", "ers", "ing", "y", "ie", "ies", "ier", "iest", "ish",
           "a", "ae", "al", "l", "ic", "ism", "ist", "ists", "ity", "ous", "ly", "ness", "ted",
           "ting", "ter", "ters", "ally", "ically", "ize", "izes", "ized", "izing", "ization",
           "iac", "iacs", "ographer", "ographers", "ographic", "ography", "ite", "ites")
CREDIT = [
    MARKER + ": \"List of Dirty, Naughty, Obscene, and Otherwise Bad Words\" by Shutterstock,",
    "# npm package naughty-words 1.2.0, licensed under Creative Commons Attribution 4.0",
    "# (https://creativecommons.org/licenses/by/4.0/). Taken as tools/tablec/word_list.py says:",
    "# the words a name can hold, no single ideographs, no word that sits inside a harmless",
    "# English word, Latin words in three letter cases. sensitivetype names the list's language.",
]


def list_words(package):
    words = []
    paths = sorted(pathlib.Path(package).glob("*.json"), key=lambda p: (FIRST.get(p.stem, len(FIRST)), p.stem))
    for path in paths:
        if path.stem in ("package", "package-lock", "bower"):
            continue
        for word in json.loads(path.read_text(encoding="utf-8")):
            if NAME_ALPHABET.match(word):
                words.append((path.stem, word))
    return words


def harmless_carrier(word, carrier, bad):
    """True when `carrier`, an English word containing `word`, is an ordinary word."""
    if carrier == word:
        return False
    if any(carrier.startswith(b) and carrier[len(b):] in ENDINGS for b in bad if len(b) >= 3):
        return False
    return not any(b != word and word not in b and b not in word and len(b) >= 4 and b in carrier
                   for b in bad) and not any(word in b and b != word and b in carrier for b in bad)


def main(package, table_path, dictionary="/usr/share/dict/words"):
    table = pathlib.Path(table_path)
    lines = table.read_text(encoding="utf-8").splitlines()
    if MARKER in "\n".join(lines):
        lines = lines[:next(i for i, line in enumerate(lines) if line.startswith(MARKER))]
    own = [line.split("\t") for line in lines if line and not line.startswith("#")][1:]
    held = {row[2].lower() for row in own}
    next_id = max(int(row[0]) for row in own) + 1

    english = {w.strip().lower() for w in open(dictionary, encoding="utf-8") if w.strip().isalpha()}
    words = list_words(package)
    bad = {w.lower() for _, w in words if LATIN.match(w)}
    rows, seen, left_out, not_fitting = [], set(held), [], 0
    for language, word in words:
        key = word.lower()
        if key in seen:
            continue
        seen.add(key)
        if LATIN.match(word):
            if any(key in e and harmless_carrier(key, e, bad) for e in english):
                left_out.append(word)
                continue
            forms = list(dict.fromkeys([key, key.capitalize(), key.upper()]))
        elif len(word) == 1:
            left_out.append(word)
            continue
        else:
            forms = [word]
        if next_id + len(forms) - 1 > LAST_ID:
            not_fitting += 1
            continue
        for form in forms:
            rows.append(f"{next_id}\t{language}\t{form}")
            next_id += 1
    table.write_text("\n".join(lines + CREDIT + rows) + "\n", encoding="utf-8")
    print(f"{len(rows)} rows added, IDs up to {next_id - 1}; {LAST_ID - next_id + 1} IDs stay absent;"
          f" {len(left_out)} words left out, {not_fitting} past the last ID", file=sys.stderr)


if __name__ == "__main__":
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__)
    main(*sys.argv[1:])
