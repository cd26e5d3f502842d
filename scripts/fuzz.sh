#!/usr/bin/env bash
# fuzz.sh [SECONDS]: builds the fuzz targets (tests/fuzz) with clang's
# libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer into build-fuzz,
# runs every case of tests/fuzz/corpus/<target> once (the regression pass),
# then fuzzes each target for SECONDS (default 45) from seeds made from the
# project's data plus that corpus. Any crash, sanitizer report, failed
# property, out-of-memory or timeout fails the run; the input is kept under
# build-fuzz/findings/<target>/. FUZZ_TARGETS="json scene" runs only those.
# Where clang or libFuzzer's runtime is missing, says so and succeeds.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-45}"
targets=(${FUZZ_TARGETS:-json scene resources input_script})
build="$root/build-fuzz"

if ! command -v clang++ >/dev/null; then
  echo "fuzz: skipped, clang++ is not installed"
  exit 0
fi
probe="$(mktemp -d)"
trap 'rm -rf "$probe"' EXIT
echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' >"$probe/probe.cpp"
if ! clang++ -fsanitize=fuzzer "$probe/probe.cpp" -o "$probe/probe" 2>/dev/null; then
  echo "fuzz: skipped, clang++ has no libFuzzer runtime"
  exit 0
fi

BUILD_TARGET=fuzzers "$root/scripts/build.sh" "$build" -DCMAKE_CXX_COMPILER=clang++ -DSHOOTER_FUZZ=ON \
  -DSHOOTER_WINDOW=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo

work="$build/fuzz-run"
rm -rf "$work" "$build/findings"
mkdir -p "$work/tmp"
# The targets write their scratch folders here.
export TMPDIR="$work/tmp"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
"$build/tests/fuzz/make_seeds" "$work/seeds" "$root"

# Input limits: the scene target's inputs hold four files.
declare -A max_len=([json]=4096 [scene]=8192 [resources]=4096 [input_script]=4096)
declare -A dict=([json]="$root/tests/fuzz/json.dict" [scene]="$work/seeds/scene.dict"
                 [resources]="$root/tests/fuzz/json.dict" [input_script]="$root/tests/fuzz/input_script.dict")
common=(-rss_limit_mb=2048 -timeout=20)

# The lines of a run's log that say what went wrong, without the long stacks.
report() {
  grep -m 1 -A 12 -E 'ERROR: |runtime error: |fuzz property failed|out-of-memory|timeout after' "$1" |
    grep -vE '^    #([5-9]|[0-9]{2,}) ' || tail -n 20 "$1"
}

failed=()
for t in "${targets[@]}"; do
  fuzzer="$build/tests/fuzz/fuzz_$t"
  corpus="$root/tests/fuzz/corpus/$t"
  findings="$build/findings/$t"
  mkdir -p "$findings" "$work/corpus/$t" "$work/seeds/$t"

  echo "== fuzz $t: regression pass over tests/fuzz/corpus/$t"
  broken=0
  for case in "$corpus"/*; do
    log="$work/$t.$(basename "$case").log"
    "$fuzzer" "${common[@]}" -artifact_prefix="$findings/" "$case" >"$log" 2>&1 && continue
    echo "fuzz: $t fails on ${case#"$root"/}:"
    report "$log"
    broken=1
  done
  if ((broken)); then
    echo "fuzz: $t not fuzzed further until its corpus passes"
    failed+=("$t")
    continue
  fi

  echo "== fuzz $t: ${seconds} s"
  log="$work/$t.log"
  if ! "$fuzzer" "${common[@]}" -max_total_time="$seconds" -max_len="${max_len[$t]}" -dict="${dict[$t]}" \
      -artifact_prefix="$findings/" -print_final_stats=1 \
      "$work/corpus/$t" "$work/seeds/$t" "$corpus" >"$log" 2>&1; then
    report "$log"
    echo "fuzz: $t found a problem; the input is in ${findings#"$root"/}; reproduce with" \
         "${fuzzer#"$root"/} FILE"
    failed+=("$t")
    continue
  fi
  grep -E '^stat::number_of_executed_units' "$log"
done

if ((${#failed[@]})); then
  echo "fuzz: failed: ${failed[*]}"
  exit 1
fi
echo "fuzz: no findings"
