#!/usr/bin/env bash
# Starts the game in a window; without a display, plays a short headless demo instead.
set -euo pipefail
game="$1"
cd "$(dirname "$0")/.."
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$game"
fi
echo "No display found (neither DISPLAY nor WAYLAND_DISPLAY is set): playing an autoplayed match headless, from the main menu."
out="$(pwd)/build/demo.png"
profile="$(mktemp -d)"
trap 'rm -rf "$profile"' EXIT
seed="${SEED:-$(date +%s)}"
"$game" --headless --profile "$profile" --autoplay --seed "$seed" --screenshot "$out" \
  2>"$(pwd)/build/demo.log" | grep '^autoplay:' || true
echo "The demo played seed $seed (SEED=$seed make play plays it again); its last frame is in $out"
