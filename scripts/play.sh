#!/usr/bin/env bash
# Sets up, builds and plays the game: in a window when a display is there,
# headless with the autopilot otherwise. Extra arguments go to the game.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
BUILD_TARGET=shooter "$root/scripts/build.sh" "$root/build-play" -DCMAKE_BUILD_TYPE=Release -DSHOOTER_BENCH=OFF
mode=(--headless)
if [ -n "${DISPLAY:-}" ] && "$root/build-play/app/shooter" --has-window >/dev/null 2>&1; then
  mode=()
fi
exec "$root/build-play/app/shooter" "${mode[@]}" "$@"
