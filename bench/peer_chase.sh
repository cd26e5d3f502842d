#!/usr/bin/env bash
# Runs the chase workload on our engine and on the peer runtime, alternating
# the two run by run so that both see the same state of the machine, and
# prints every run, then per N the median of each side's medians and their
# ratio (ours / peer: below 1 is faster than the peer).
#   bench/peer_chase.sh [build-dir]        (needs: apt-get install godot3-server)
#   ROUNDS=9 SIZES="30 1000" PEER_RUN=/path/to/run.sh bench/peer_chase.sh
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
rounds="${ROUNDS:-5}"
sizes="${SIZES:-30 120 1000 3000}"
ours_bin="$build/bench/chase_bench"
# The peer's folder sits beside the checkout; a worktree is one level further down.
peer="${PEER_RUN:-}"
if [[ -z "$peer" ]]; then
  for candidate in "$root/../shared/peers/godot-chase/run.sh" "$root/../../shared/peers/godot-chase/run.sh"; do
    if [[ -x "$candidate" ]]; then peer="$candidate"; break; fi
  done
fi
if [[ ! -x "$ours_bin" ]]; then echo "peer_chase: no $ours_bin (build first)" >&2; exit 1; fi
if [[ -z "$peer" || ! -x "$peer" ]]; then echo "peer_chase: the peer's run.sh was not found (set PEER_RUN)" >&2; exit 1; fi
if (( rounds < 1 )); then echo "peer_chase: ROUNDS must be 1 or more" >&2; exit 1; fi

median_of() {  # the median of its arguments
  printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
median_ms() {  # the median_ms field of a result line
  sed -n 's/.*median_ms=\([0-9.]*\).*/\1/p' <<<"$1"
}

summary=()
for n in $sizes; do
  ours=() theirs=()
  for ((run = 1; run <= rounds; run++)); do
    line=$("$ours_bin" "$n" 2>/dev/null)
    o=$(median_ms "$line")
    line=$("$peer" chase "$n" 2>/dev/null) || { echo "peer_chase: the peer failed at N=$n: $line" >&2; exit 1; }
    t=$(median_ms "$line")
    if [[ -z "$o" || -z "$t" ]]; then echo "peer_chase: no median at N=$n (ours '$o', peer '$t')" >&2; exit 1; fi
    ours+=("$o") theirs+=("$t")
    awk -v n="$n" -v o="$o" -v t="$t" -v r="$run" \
      'BEGIN { printf "chase N=%-5d run %d  ours %.3f ms  peer %.3f ms  ratio %.2f\n", n, r, o, t, o / t }'
  done
  summary+=("$(awk -v n="$n" -v k="$rounds" -v o="$(median_of "${ours[@]}")" -v t="$(median_of "${theirs[@]}")" \
    'BEGIN { printf "%-6d %6d  %9.3f  %9.3f  %6.2f", n, k, o, t, o / t }')")
done
echo
echo "N       runs  ours (ms)  peer (ms)  ratio     (medians of the runs' median frame times)"
printf '%s\n' "${summary[@]}"
