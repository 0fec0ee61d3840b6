#!/usr/bin/env bash
# Starts the game in a window; without a display, plays a short headless demo instead.
set -euo pipefail
game="$1"
cd "$(dirname "$0")/.."
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$game"
fi
echo "No display found (neither DISPLAY nor WAYLAND_DISPLAY is set): playing a short headless demo."
out="$(pwd)/build/demo.png"
profile="$(mktemp -d)"
trap 'rm -rf "$profile"' EXIT
"$game" --headless --profile "$profile" --input examples/six_pieces.txt --frames 2400 --screenshot "$out" >/dev/null 2>"$(pwd)/build/demo.log"
echo "The demo stacked six cars; its last frame is in $out"
