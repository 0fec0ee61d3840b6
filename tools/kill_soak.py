#!/usr/bin/python3
"""Kills the game while it pays something, and counts the payments the kill left wrong.

    tools/kill_soak.py [--game build/release/teeter] [--trials 980] [--jobs 6] [--seed 1]

Each trial copies a prepared profile, plays one payment on it headless and kills the game with
SIGKILL: in turn at each write and at each sync of the profile's database and its log (strace
stops the game at that call, before it is made), or at a random moment of the run. The game
then starts again on the same profile and does the same thing again, uninterrupted. The
payments:

  sign-in-gold  a new day's start: the main menu counts the day, the sign-in pays 200 gold
  sign-in-car   the same on the third day: the sign-in gives car 19 and counts it
  rank-boxes    the rank ladder's first tier: its car box, then its gold box
  shop-draw     one draw of the shop's first page for 200 gold
  versus        an autoplayed match from the boot scene, its result and its reward
  challenge     an autoplayed challenge run: its gold pickups, its record screen and its reward

A trial is wrong when the profile the kill left is not one the payment passes through between
its actions (a day counted without its date, a reward without its claimed mark, a car without
its count or its price), or when the start that did the same again leaves other gold, cars,
marks or days than one uninterrupted payment (for the draw: gold spent = 200 x cars won, the
car count raised by as many, no car listed twice; for the match: each result paid once, its
score with its gold; for the challenge: the first record screen's mark with its best round, and
the second try storing the gold it says it earned). Prints the wrong trials and a table of the counts; exits 1 if any.
"""
import argparse
import concurrent.futures
import os
import random
import re
import shutil
import sqlite3
import subprocess
import sys
import tempfile
import time

YESTERDAY = "2027-03-04T10:00:00"
TODAY = "2027-03-05T10:00:00"
PROFILE_FILES = ("profile.sqlite", "profile.sqlite-wal")
# The keys a payment may change; the others (the car on show, the tuning) do not count.
KEYS = ("money", "score", "carnum", "carRoomStr", "rankReward", "signDay", "signDate", "enterMainS",
        "enterResult", "bestScore", "enterChallengeResult")

# The menu's entrance has ended by tick 200. Each payment: how its profile is prepared (main
# menu visits: date, extra preferences), its input script and frames, and the shorter runs that
# end after each of its actions but the last (the states a kill may leave between them).
PAYMENTS = {
    "sign-in-gold": {
        "prepare": [(YESTERDAY, [])],
        "script": "200 click getBtn\n", "frames": 260,
        "steps": [("", 150)],
    },
    "sign-in-car": {
        "prepare": [(YESTERDAY, []), (YESTERDAY, ["signDay=2"])],
        "script": "200 click getBtn\n", "frames": 260,
        "steps": [("", 150)],
    },
    "rank-boxes": {
        "prepare": [(TODAY, [])],
        "script": ("200 click ranScorekBtn\n240 click reward1/rewardPanel/kuang2\n"
                   "260 click reward1/rewardPanel/kuang3\n"),
        "frames": 300,
        "steps": [("", 150), ("200 click ranScorekBtn\n240 click reward1/rewardPanel/kuang2\n", 255)],
    },
    "shop-draw": {
        "prepare": [(TODAY, ["money=1000"])],
        "script": "200 click carShopBtn\n290 click cjBtn\n", "frames": 600,
        "steps": [],
    },
    "versus": {
        "prepare": [(TODAY, [])],
        "autoplay": [],
        "steps": [],
    },
    "challenge": {
        "prepare": [(TODAY, [])],
        "autoplay": ["--scene", "ChallengeScene"],
        "steps": [],
    },
}


def read_profile(folder):
    """The payment's keys as the profile file holds them."""
    db = sqlite3.connect("file:" + os.path.join(folder, "profile.sqlite") + "?mode=ro", uri=True)
    try:
        rows = dict(db.execute("SELECT key, value FROM prefs").fetchall())
    finally:
        db.close()
    return {key: rows.get(key) for key in KEYS}


def cars(state):
    text = state["carRoomStr"] or ""
    return [int(car) for car in text.split("|") if car]


class Soak:
    def __init__(self, game, work, seed):
        self.game = os.path.abspath(game)
        self.work = work
        self.seed = seed
        self.prepared = {}
        self.counts = {}      # payment -> {"write": n, "sync": n}
        self.durations = {}   # payment -> seconds of an uninterrupted run
        self.passes = {}      # payment -> states its uninterrupted run passes through
        self.final = {}       # payment -> the state after one uninterrupted payment

    def command(self, name, profile, script=None, frames=None):
        payment = PAYMENTS[name]
        args = [self.game, "--headless", "--profile", profile, "--date", TODAY, "--seed", str(self.seed)]
        if "autoplay" in payment:
            return args + payment["autoplay"] + ["--autoplay"]
        script = payment["script"] if script is None else script
        path = os.path.join(self.work, "%s-%d.txt" % (name, abs(hash(script))))
        if not os.path.exists(path):
            with open(path, "w") as out:
                out.write(script)
        return args + ["--input", path, "--frames", str(frames or payment["frames"])]

    def run(self, args, trace=None):
        prefix = []
        if trace:
            prefix = ["strace", "-f", "-qq", "-o", "/dev/null"]
            for name in PROFILE_FILES:
                prefix += ["-P", os.path.join(trace["profile"], name)]
            prefix += ["-e", "trace=" + trace["calls"]]
            if "at" in trace:
                prefix += ["-e", "inject=%s:signal=KILL:when=%d" % (trace["calls"], trace["at"])]
        return subprocess.run(prefix + args, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)

    def copy(self, name, into):
        shutil.copytree(self.prepared[name], into)
        return into

    def count_calls(self, name, calls):
        """How many of these calls an uninterrupted run makes on the profile's files."""
        profile = self.copy(name, tempfile.mkdtemp(dir=self.work) + "/profile")
        out = os.path.join(self.work, "count-%s-%s" % (name, calls))
        subprocess.run(["strace", "-f", "-qq", "-o", out, "-P", os.path.join(profile, PROFILE_FILES[0]),
                        "-P", os.path.join(profile, PROFILE_FILES[1]), "-e", "trace=" + calls]
                       + self.command(name, profile), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                       check=True)
        with open(out) as lines:
            return sum(1 for line in lines if calls + "(" in line)

    def prepare(self):
        for name, payment in PAYMENTS.items():
            profile = os.path.join(self.work, "prepared-" + name)
            for date, prefs in payment["prepare"]:
                args = [self.game, "--headless", "--profile", profile, "--scene", "MainScene", "--date", date,
                        "--frames", "5"]
                for pref in prefs:
                    args += ["--pref", pref]
                subprocess.run(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
            self.prepared[name] = profile
            before = read_profile(profile)
            self.passes[name] = [before]
            for script, frames in payment["steps"]:
                step = self.copy(name, tempfile.mkdtemp(dir=self.work) + "/profile")
                self.run(self.command(name, step, script, frames))
                self.passes[name].append(read_profile(step))
            plain = self.copy(name, tempfile.mkdtemp(dir=self.work) + "/profile")
            started = time.monotonic()
            done = self.run(self.command(name, plain))
            self.durations[name] = time.monotonic() - started
            if done.returncode != 0:
                sys.exit("kill_soak: the uninterrupted %s run failed (status %d)" % (name, done.returncode))
            self.final[name] = read_profile(plain)
            self.passes[name].append(self.final[name])
            if self.final[name] == before:
                sys.exit("kill_soak: the uninterrupted %s run paid nothing" % name)
            self.counts[name] = {"write": self.count_calls(name, "pwrite64"),
                                 "sync": self.count_calls(name, "fdatasync")}

    def kill(self, name, profile, how, index, rng):
        """Plays the payment and kills it; returns where it was killed."""
        args = self.command(name, profile)
        if how in ("write", "sync"):
            calls = "pwrite64" if how == "write" else "fdatasync"
            at = index % self.counts[name][how] + 1
            self.run(args, {"profile": profile, "calls": calls, "at": at})
            return "%s %d of %d" % (how, at, self.counts[name][how])
        delay = rng.uniform(0.0, self.durations[name])
        game = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(delay)
        game.kill()
        game.wait()
        return "%.3f s in" % delay

    def verdict(self, name, before, killed, after, again):
        """Why the trial is wrong, or None."""
        if again.returncode != 0:
            return "the start after the kill failed (status %d)" % again.returncode
        if name == "shop-draw":
            return draw_problem(before, killed, 0) or draw_problem(before, after, 1)
        if name == "versus":
            return results_problem(before, killed, 0, 1) or results_problem(before, after, 1, 2)
        if name == "challenge":
            return record_problem(before, killed, after, again.stdout)
        if killed not in self.passes[name]:
            return "the kill left %s" % changed(before, killed)
        if after != self.final[name]:
            return "after the second try: %s instead of %s" % (changed(before, after),
                                                               changed(before, self.final[name]))
        return None

    def trial(self, number):
        rng = random.Random(self.seed * 1000003 + number)
        names = list(PAYMENTS)
        name = names[number % len(names)]
        how = ("write", "sync", "random")[number // len(names) % 3]
        folder = os.path.join(self.work, "trial-%d" % number)
        profile = self.copy(name, os.path.join(folder, "profile"))
        before = read_profile(profile)
        where = self.kill(name, profile, how, number // (len(names) * 3), rng)
        killed = read_profile(profile)
        again = self.run(self.command(name, profile))
        after = read_profile(profile)
        problem = self.verdict(name, before, killed, after, again)
        shutil.rmtree(folder, ignore_errors=True)
        return name, how, where, problem


def changed(before, state):
    moves = ["%s %s -> %s" % (key, before[key], state[key]) for key in KEYS if state[key] != before[key]]
    return ", ".join(moves) or "nothing changed"


def draw_problem(before, state, least):
    """At least `least` draws, each a car paid 200 gold and counted, none listed twice."""
    won = len(cars(state)) - len(cars(before))
    spent = (before["money"] or 0) - (state["money"] or 0)
    counted = (state["carnum"] or 0) - (before["carnum"] or 0)
    if won < least or spent != 200 * won or counted != won:
        return "%d cars won for %d gold, the count raised by %d" % (won, spent, counted)
    if len(set(cars(state))) != len(cars(state)):
        return "a car listed twice: %s" % state["carRoomStr"]
    return None


def results_problem(before, state, least, most):
    """Between `least` and `most` versus results paid, each moving the score and paying its gold
    together: a win +10 with 20 gold (80 for a video or a first result), a loss -5 with 1 (80)."""
    score = (state["score"] or 0) - (before["score"] or 0)
    gold = (state["money"] or 0) - (before["money"] or 0)
    for results in range(least, most + 1):
        for wins in range(results + 1):
            if 10 * wins - 5 * (results - wins) != score:
                continue
            paid = {0}
            for kind in ["win"] * wins + ["loss"] * (results - wins):
                paid = {sum_ + pay for sum_ in paid for pay in ((20, 80) if kind == "win" else (1, 80))}
            if gold in paid:
                return None
    return "score %+d with %+d gold: not whole results" % (score, gold)


def record_problem(before, killed, after, said):
    """A challenge run: the first record screen stores its mark and the best round together, and
    the run after the kill stores the gold its autoplay line says it earned."""
    for state in (killed, after):
        marked = state["enterChallengeResult"] == 1 and before["enterChallengeResult"] != 1
        if marked != (state["bestScore"] != before["bestScore"]):
            return "the record mark and the best round apart: %s" % changed(before, state)
    earned = re.search(r", (-?\d+) gold earned,", said)
    if not earned:
        return "no autoplay line: %r" % said.strip()
    gold = (after["money"] or 0) - (killed["money"] or 0)
    if gold != int(earned.group(1)):
        return "the second run stored %+d gold and says it earned %s" % (gold, earned.group(1))
    return None


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--game", default="build/release/teeter")
    parser.add_argument("--trials", type=int, default=980)
    parser.add_argument("--jobs", type=int, default=6)
    parser.add_argument("--seed", type=int, default=1)
    options = parser.parse_args()
    if not os.access(options.game, os.X_OK):
        sys.exit("kill_soak: no game binary at %s (build it first)" % options.game)
    if not shutil.which("strace"):
        sys.exit("kill_soak: strace is needed to stop the game at a write or sync (apt-get install strace)")
    with tempfile.TemporaryDirectory(prefix="teeter-kill-soak-") as work:
        soak = Soak(options.game, work, options.seed)
        soak.prepare()
        for name in PAYMENTS:
            print("%-13s %2d writes, %2d syncs, %.2f s a run" % (name, soak.counts[name]["write"],
                                                               soak.counts[name]["sync"], soak.durations[name]))
        table = {}
        with concurrent.futures.ThreadPoolExecutor(options.jobs) as pool:
            for name, how, where, problem in pool.map(soak.trial, range(options.trials)):
                row = table.setdefault(name, {})
                trials, wrong = row.get(how, (0, 0))
                row[how] = (trials + 1, wrong + (1 if problem else 0))
                if problem:
                    print("WRONG %s, killed at %s: %s" % (name, where, problem))
    total = sum(t for row in table.values() for t, _ in row.values())
    wrong = sum(w for row in table.values() for _, w in row.values())
    print("%-13s %14s %14s %14s" % ("payment", "at a write", "at a sync", "at random"))
    for name, row in table.items():
        cells = ["%d/%d wrong" % (row.get(how, (0, 0))[1], row.get(how, (0, 0))[0])
                 for how in ("write", "sync", "random")]
        print("%-13s %14s %14s %14s" % (name, *cells))
    print("%d kills, %d left gold or cars wrong" % (total, wrong))
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main())
