#!/usr/bin/env bash
# tidy.sh [BUILD_DIR]: runs clang-tidy with the checks in .clang-tidy over
# every tracked .cpp, with the compile commands of BUILD_DIR (default: build,
# configured when it has none), and fails on any finding. The findings are
# listed at the end, once each, and counted by file and check.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
dir="$(realpath -m "${1:-$root/build}")"
jobs="${TIDY_JOBS:-$(nproc)}"

command -v clang-tidy >/dev/null || { echo "tidy: clang-tidy is not installed" >&2; exit 2; }
[ -f "$dir/compile_commands.json" ] || cmake -S "$root" -B "$dir" -G Ninja >/dev/null

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The tracked sources the build compiles; one it does not (a part switched
# off in its configuration) cannot be checked with its real flags.
git -C "$root" ls-files '*.cpp' | sed "s|^|$root/|" >"$work/tracked"
python3 - "$dir/compile_commands.json" "$work/tracked" >"$work/files" <<'EOF'
import json, os, sys
built = {os.path.normpath(os.path.join(e["directory"], e["file"])) for e in json.load(open(sys.argv[1]))}
for path in open(sys.argv[2]).read().split("\n"):
    if not path:
        continue
    if path in built:
        print(path)
    else:
        print(f"tidy: {path} is not in the build's compile commands, not checked", file=sys.stderr)
EOF
echo "tidy: $(wc -l <"$work/files") files, $jobs at a time"

# Only the project's own headers are checked, not those of libraries; the
# compile commands carry GCC-only warning options that clang does not know.
args=(-p "$dir" -quiet "-header-filter=^$root/(engine|game|kit|app|tests|bench)/"
      -extra-arg=-Wno-unknown-warning-option)
if command -v run-clang-tidy >/dev/null; then
  # Its file arguments are patterns: each is anchored to match one file only.
  mapfile -t patterns < <(sed 's/[.+]/\\&/g; s/^/^/; s/$/$/' "$work/files")
  run-clang-tidy -j "$jobs" "${args[@]}" "${patterns[@]}" >"$work/output" 2>"$work/errors" || true
else
  tr '\n' '\0' <"$work/files" |
    xargs -0 -P "$jobs" -n 1 clang-tidy "${args[@]}" >"$work/output" 2>"$work/errors" || true
fi

# A finding is "file:line:column: warning|error: text [check]" (in colour
# from run-clang-tidy); one in a header is reported once per file including it.
sed "s/\x1b\[[0-9;]*m//g" "$work/output" | grep -E '^/[^:]+:[0-9]+:[0-9]+: (warning|error): ' | sed "s|^$root/||" | sort -u >"$work/findings" || true
if [ -s "$work/findings" ]; then
  cat "$work/findings"
  echo
  echo "tidy: findings by file and check:"
  sed -E 's/^([^:]+):.*\[([^]]+)\]$/\1 \2/' "$work/findings" | sort | uniq -c
  echo "tidy: $(wc -l <"$work/findings") finding(s)"
  exit 1
fi
# Without findings, anything clang-tidy wrote to its error stream (a file
# that did not parse, a bad configuration) still fails the run.
if grep -qE 'error|Error' "$work/errors"; then
  cat "$work/errors" >&2
  exit 1
fi
echo "tidy: no findings"
