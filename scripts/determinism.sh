#!/usr/bin/env bash
# determinism.sh [BUILD]: plays the game headless twice with one seed, then
# once from the input recorded in the first play, and requires the same state
# hashes from all three (every HASH_EVERY frames and at the end); prints them.
#   SEED (7) and HASH_EVERY (120 frames) may be set in the environment.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
exe="$build/app/shooter"
seed="${SEED:-7}"
every="${HASH_EVERY:-120}"
[ -x "$exe" ] || { echo "determinism: no $exe; build first" >&2; exit 2; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# play NAME [options...]: one headless play; its hash lines go to NAME.hashes.
play() {
  local name="$1" rc=0
  shift
  "$exe" --headless --quiet --seed "$seed" --hash-every "$every" --hash "$@" \
    >"$work/$name.out" 2>"$work/$name.err" || rc=$?
  # 0 is a won game, 1 one that was not won; anything else is a failure to play.
  if (( rc > 1 )); then
    echo "determinism: the $name play failed (exit $rc)" >&2
    cat "$work/$name.err" >&2
    exit 1
  fi
  grep '^state hash' "$work/$name.out" >"$work/$name.hashes" || true
  if [ ! -s "$work/$name.hashes" ]; then
    echo "determinism: the $name play printed no state hash" >&2
    exit 1
  fi
}

play first --record "$work/play.script"
play second
play replay --script "$work/play.script"

# A table: the frame, then the hash of each play.
frames() { sed -E 's/^state hash at frame ([0-9]+): .*/\1/; s/^state hash at the end, frame ([0-9]+): .*/\1 (end)/' "$1"; }
hashes() { sed -E 's/.*: //' "$1"; }
echo "state hashes, seed $seed, every $every frames:"
printf '%-12s %-18s %-18s %s\n' frame "first play" "second play" "replay of the first"
paste <(frames "$work/first.hashes") <(hashes "$work/first.hashes") <(hashes "$work/second.hashes") \
  <(hashes "$work/replay.hashes") | awk -F'\t' '{ printf "%-12s %-18s %-18s %s\n", $1, $2, $3, $4 }'
grep '^summary' "$work/first.out"
status=0
for other in second replay; do
  if ! cmp -s "$work/first.hashes" "$work/$other.hashes"; then
    echo "determinism: the $other play differs from the first:" >&2
    diff "$work/first.hashes" "$work/$other.hashes" | head -n 10 >&2 || true
    status=1
  fi
done
(( status == 0 )) && echo "determinism: all three plays agree ($(wc -l <"$work/first.hashes") hashes)"
exit "$status"
