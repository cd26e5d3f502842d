#!/usr/bin/env bash
# Runs the weapons workloads (projectiles 1000, explosion 200) on our engine
# and on the peer runtime, alternating the two run by run so that both see
# the same state of the machine. First it checks that both place the same
# layout (the first box, launch, wall and handler and the generator's state
# after each build) and that both explosions reach the same handlers; then
# it prints every run, and per case the median of each side's medians and
# their ratio (ours / peer: below 1 is faster than the peer).
#   bench/peer_weapons.sh [build-dir]        (needs: apt-get install godot3-server)
#   ROUNDS=9 CASES="explosion 200" PEER_RUN=/path/to/run.sh bench/peer_weapons.sh
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
rounds="${ROUNDS:-5}"
cases="${CASES:-projectiles 1000,explosion 200}"
ours_bin="$build/bench/weapons_bench"
# The peer's folder sits beside the checkout; a worktree is one level further down.
peer="${PEER_RUN:-}"
if [[ -z "$peer" ]]; then
  for candidate in "$root/../shared/peers/godot-projectiles/run.sh" "$root/../../shared/peers/godot-projectiles/run.sh"; do
    if [[ -x "$candidate" ]]; then peer="$candidate"; break; fi
  done
fi
if [[ ! -x "$ours_bin" ]]; then echo "peer_weapons: no $ours_bin (build first)" >&2; exit 1; fi
if [[ -z "$peer" || ! -x "$peer" ]]; then echo "peer_weapons: the peer's run.sh was not found (set PEER_RUN)" >&2; exit 1; fi
if (( rounds < 1 )); then echo "peer_weapons: ROUNDS must be 1 or more" >&2; exit 1; fi
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

median_of() {  # the median of its arguments
  printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
median_ms() {  # the median_ms field of a result line
  sed -n 's/.*median_ms=\([0-9.]*\).*/\1/p' <<<"$1"
}
# The fields of a check line that must agree: the layout, and the handlers an explosion reaches.
same_fields() {
  grep -oE '(box0|launch0|wall0|handler0)=\([^)]*\)|rng_after_[a-z]+=[0-9]+|visible_handlers=[0-9]+' "$1" |
    sort -u
}

IFS=',' read -r -a case_list <<<"$cases"
summary=()
for c in "${case_list[@]}"; do
  read -r workload n <<<"$c"
  ours=() theirs=()
  for ((run = 1; run <= rounds; run++)); do
    line=$("$ours_bin" "$workload" "$n" 2>"$scratch/ours.check") || {
      echo "peer_weapons: ours failed at $c: $line" >&2; cat "$scratch/ours.check" >&2; exit 1; }
    o=$(median_ms "$line")
    line=$("$peer" "$workload" "$n" 2>"$scratch/peer.check") || {
      echo "peer_weapons: the peer failed at $c: $line" >&2; cat "$scratch/peer.check" >&2; exit 1; }
    t=$(median_ms "$line")
    if [[ -z "$o" || -z "$t" ]]; then echo "peer_weapons: no median at $c (ours '$o', peer '$t')" >&2; exit 1; fi
    if (( run == 1 )); then
      # Our explosion's check line adds the probe's per-blast figures; only the run's total is compared.
      sed -i 's/| probe .*|/|/' "$scratch/ours.check"
      if ! diff <(same_fields "$scratch/ours.check") <(same_fields "$scratch/peer.check") >"$scratch/diff"; then
        echo "peer_weapons: $c: ours and the peer differ (< ours, > peer):" >&2
        cat "$scratch/diff" >&2
        exit 1
      fi
      echo "$c: the same layout and handlers reached: $(same_fields "$scratch/ours.check" | tr '\n' ' ')"
    fi
    ours+=("$o") theirs+=("$t")
    awk -v c="$c" -v o="$o" -v t="$t" -v r="$run" \
      'BEGIN { printf "%-16s run %d  ours %.3f ms  peer %.3f ms  ratio %.3f\n", c, r, o, t, o / t }'
  done
  summary+=("$(awk -v c="$c" -v k="$rounds" -v o="$(median_of "${ours[@]}")" -v t="$(median_of "${theirs[@]}")" \
    'BEGIN { printf "%-16s %4d  %9.3f  %9.3f  %6.3f", c, k, o, t, o / t }')")
done
echo
echo "case              runs  ours (ms)  peer (ms)  ratio     (medians of the runs' median frame times)"
printf '%s\n' "${summary[@]}"
