#!/usr/bin/env bash
# Plays many seeded --autoplay runs headless, each on a fresh profile of its own: from the boot
# scene through the main menu's versus button and matchmaking into a match. Checks that every
# one ends on a result and a reward that leads back to the main menu, with no crash
# and nothing from the sanitizers. Odd seeds play the first result of a profile, even seeds a
# later one (so the video and back buttons are taken too). Prints the rounds per match and the
# share of wins.
#
# With SCENE=DuoScene each run starts in the match of two people on one device instead, plays
# both sides and must take the way back to the main menu; it prints the share of player 1's wins.
#
#   tools/autoplay_soak.sh [GAME] [MATCHES]    default build/debug/teeter (the sanitizer build), 200
#   JOBS=N to run N matches at a time (default 6)
set -euo pipefail
game="${1:-build/debug/teeter}"
matches="${2:-200}"
jobs="${JOBS:-6}"
scene="${SCENE:-}"
[ -x "$game" ] || { echo "no game binary at $game (build it first)" >&2; exit 2; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# shellcheck source=tools/soak_runs.sh
source "$(dirname "$0")/soak_runs.sh"

play_one() {
  local seed="$1" dir="$work/$1"
  mkdir -p "$dir"
  local later=()
  [ $((seed % 2)) -eq 0 ] && later=(--pref enterResult=1)
  [ -n "$scene" ] && later+=(--scene "$scene")
  local status=0
  "$game" --headless --autoplay --seed "$seed" --profile "$dir/profile" "${later[@]}" \
    >"$dir/out" 2>"$dir/err" || status=$?
  echo "$status" >"$dir/status"
}
export -f play_one
export game work scene

seq 1 "$matches" | xargs -P "$jobs" -I{} bash -c 'play_one {}'

soak_verdicts "$matches" "back to the main menu"

echo "== $matches matches, $failed failed"
echo "rounds per match (rounds: matches):"
sed -nE 's/.* in round ([0-9]+) .*/\1/p' "$work/summary" | soak_spread
if [ "$scene" = DuoScene ]; then
  wins=$(grep -c ': two players, player 1 won in round' "$work/summary" || true)
  echo "player 1 wins: $wins of $matches ($(awk -v w="$wins" -v n="$matches" 'BEGIN {printf "%.0f", 100*w/n}')%)"
  [ "$failed" -eq 0 ]
  exit
fi
wins=$(grep -c ': won in round' "$work/summary" || true)
echo "wins: $wins of $matches ($(awk -v w="$wins" -v n="$matches" 'BEGIN {printf "%.0f", 100*w/n}')%)"
echo "rewards pressed:"
sed -nE 's/.*, reward (.*), [0-9.]+ s of play, .*$/\1/p' "$work/summary" | soak_count
[ "$failed" -eq 0 ]
