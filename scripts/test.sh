#!/usr/bin/env bash
# Sets up, builds and runs every test: the format check, the normal build
# (with the asset check, the determinism check, clang-tidy and a short smoke
# run of each benchmark), the same tests under AddressSanitizer and
# UndefinedBehaviorSanitizer, then the fuzz targets: their regression cases,
# and a short run of each (scripts/fuzz.sh).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
jobs="$(nproc)"

if command -v clang-format >/dev/null; then
  echo "== format check"
  # Every tracked source in the committed style; a difference fails the run.
  git -C "$root" ls-files -z '*.cpp' '*.h' | (cd "$root" && xargs -0r clang-format --dry-run --Werror)
fi

echo "== build and test"
"$root/scripts/build.sh" "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
ctest --test-dir "$root/build" --output-on-failure -j "$jobs"
"$root/build/app/shooter" --check-assets
"$root/scripts/determinism.sh" "$root/build"
if command -v clang-tidy >/dev/null; then
  echo "== clang-tidy"
  "$root/scripts/tidy.sh" "$root/build"
fi

echo "== smoke run of each benchmark"
for b in "$root"/build/bench/*_bench; do
  [ -x "$b" ] || continue
  # Their banners and figures are for the benchmark runs: shown only when one fails.
  if ! out="$("$b" --benchmark_min_time=0.001 2>&1)"; then
    printf '%s\n' "$out"
    echo "smoke run of $(basename "$b") failed"
    exit 1
  fi
  echo "   $(basename "$b"): ok"
done

echo "== sanitizer build and test"
"$root/scripts/build.sh" "$root/build-sanitize" -DCMAKE_BUILD_TYPE=Debug -DSHOOTER_SANITIZE=ON -DSHOOTER_BENCH=OFF
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir "$root/build-sanitize" --output-on-failure -j "$jobs"

echo "== fuzz"
"$root/scripts/fuzz.sh" 45
echo "all tests passed"
