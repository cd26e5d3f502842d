#!/usr/bin/env bash
# Runs the chase workload on our engine and on the peer runtime side by side,
# each case twice, and prints the medians and their ratio.
#   bench/peer_chase.sh [build-dir]        (needs: apt-get install godot3-server)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
peer="$root/../shared/peers/godot-chase/run.sh"
for n in 30 120 1000; do
  for run in 1 2; do
    ours=$("$build/bench/chase_bench" "$n" 2>/dev/null | sed -n 's/.*median_ms=\([0-9.]*\).*/\1/p')
    theirs=$("$peer" chase "$n" 2>/dev/null | sed -n 's/.*median_ms=\([0-9.]*\).*/\1/p')
    awk -v n="$n" -v o="$ours" -v t="$theirs" -v r="$run" \
      'BEGIN { printf "chase N=%-5d run %d  ours %.3f ms  peer %.3f ms  ratio %.2f\n", n, r, o, t, o / t }'
  done
done
