#!/usr/bin/env bash
# Starts the game in a window; where no window can open (no display, or a stale DISPLAY from an
# ssh session or a dead X server), plays a short headless demo instead.
set -uo pipefail
game="$1"
cd "$(dirname "$0")/.."
demo() {
  echo "$1: playing an autoplayed match headless, from the main menu."
  out="$(pwd)/build/demo.png"
  profile="$(mktemp -d)"
  trap 'rm -rf "$profile"' EXIT
  seed="${SEED:-$(date +%s)}"
  "$game" --headless --profile "$profile" --autoplay --seed "$seed" --screenshot "$out" \
    2>"$(pwd)/build/demo.log" | grep '^autoplay:' || true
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
