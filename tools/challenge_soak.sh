#!/usr/bin/env bash
# Plays many seeded --autoplay challenge runs headless, each on a fresh profile of its own, and
# checks that every one reaches the record screen and takes a reward that leads back to the main
# menu, with no crash and nothing from the sanitizers. Odd seeds see the profile's first record
# screen (the free reward), even seeds a later one (the video or the back button). The ad network
# keeps the game's clock, so the videos of a headless run fill as in a window and are watched.
# Prints the rounds reached and the gold earned per run, and how the revive offers and the
# record screens were answered.
#
#   tools/challenge_soak.sh [GAME] [RUNS]    default build/debug/teeter (the sanitizer build), 200
#   JOBS=N to play N runs at a time (default 4)
set -euo pipefail
game="${1:-build/debug/teeter}"
runs="${2:-200}"
jobs="${JOBS:-4}"
[ -x "$game" ] || { echo "no game binary at $game (build it first)" >&2; exit 2; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# shellcheck source=tools/soak_runs.sh
source "$(dirname "$0")/soak_runs.sh"

play_one() {
  local seed="$1" dir="$work/$1"
  mkdir -p "$dir"
  local later=()
  [ $((seed % 2)) -eq 0 ] && later=(--pref enterChallengeResult=1)
  local status=0
  "$game" --headless --autoplay --scene ChallengeScene --seed "$seed" --profile "$dir/profile" "${later[@]}" \
    >"$dir/out" 2>"$dir/err" || status=$?
  echo "$status" >"$dir/status"
}
export -f play_one
export game work

seq 1 "$runs" | xargs -P "$jobs" -I{} bash -c 'play_one {}'

soak_verdicts "$runs" "challenge over in round" "back to the main menu"

echo "== $runs challenge runs, $failed failed"
echo "rounds reached (rounds: runs):"
sed -nE 's/.* in round ([0-9]+) .*/\1/p' "$work/summary" | soak_spread
echo "gold earned (gold: runs):"
sed -nE 's/.*, (-?[0-9]+) gold earned,.*/\1/p' "$work/summary" | soak_spread
echo "revive offers answered:"
sed -nE 's/.*, revive (.*), reward .*/\1/p' "$work/summary" | soak_count
echo "rewards pressed:"
sed -nE 's/.*, reward (.*), -?[0-9]+ gold earned, .*$/\1/p' "$work/summary" | soak_count
[ "$failed" -eq 0 ]
