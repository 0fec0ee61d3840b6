#!/usr/bin/env bash
# Starts the game in a window; where no window can open (no display, or a stale DISPLAY from an
# ssh session or a dead X server), plays a short headless demo instead.
set -uo pipefail
game="$1"
cd "$(dirname "$0")/.."
# What a reward button of the result screens does, in a player's words.
reward_words() {
  case "$1" in
    winNoAdsBtn | loseNoAdsBtn) echo "took the first match's reward of 80 gold" ;;
    winAdsBtn | loseAdsBtn) echo "watched a video for 80 gold" ;;
    winBackBtn | loseBackBtn) echo "took no reward" ;;
    *) echo "ended without a reward" ;;
  esac
}
# The autoplay's summary line told as what the player saw; a line of another form as it is.
tell() {
  local re='^autoplay: (won|lost) in round ([0-9]+) \(([0-9]+) pieces? played\), reward (.*), ([0-9]+)(\.[0-9]+)? s of play, (.*)$'
  if [[ ! "$1" =~ $re ]]; then
    echo "$1"
    return
  fi
  local result=${BASH_REMATCH[1]} round=${BASH_REMATCH[2]} cars=${BASH_REMATCH[3]}
  local rewards=${BASH_REMATCH[4]} seconds=${BASH_REMATCH[5]} rest=${BASH_REMATCH[7]}
  local outcome="lost to the computer"
  [ "$result" = won ] && outcome="beat the computer"
  local last=${rewards##* then }
  local words
  words=$(reward_words "$last")
  # A video button tried first and left for another means no video was ready.
  [ "$last" != "$rewards" ] && words="found no video ready and $words"
  local after="stayed on the result"
  [[ "$rest" == "back to the main menu"* ]] && after="went back to the main menu"
  local dropped="$cars cars"
  [ "$cars" = 1 ] && dropped="one car"
  echo "The demo player $outcome in round $round after dropping $dropped, $words and $after ($seconds s of play)."
}
# The demo's last frame and log go to build/, or to TEETER_DEMO_DIR.
demo() {
  echo "$1: playing an autoplayed match headless, from the main menu."
  local dir="${TEETER_DEMO_DIR:-$(pwd)/build}"
  mkdir -p "$dir"
  out="$dir/demo.png"
  profile="$(mktemp -d)"
  trap 'rm -rf "$profile"' EXIT
  seed="${SEED:-$(date +%s)}"
  local line
  line=$("$game" --headless --profile "$profile" --autoplay --seed "$seed" --screenshot "$out" \
    2>"$dir/demo.log" | grep '^autoplay:')
  if [ -n "$line" ]; then
    tell "$line"
  else
    echo "The demo ended without a result; $dir/demo.log says why."
  fi
  echo "The demo played seed $seed (SEED=$seed make play plays it again); its last frame is in $out"
}
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  demo "No display found (neither DISPLAY nor WAYLAND_DISPLAY is set)"
  exit 0
fi
# The game says in one line why its window cannot open, and exits with status 2.
errors="$(mktemp)"
"$game" 2> >(tee "$errors" >&2)
status=$?
wait
if [ "$status" -eq 2 ] && grep -q "cannot open a window" "$errors"; then
  rm -f "$errors"
  demo "No window could open on this display"
  exit 0
fi
rm -f "$errors"
exit "$status"
