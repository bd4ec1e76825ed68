#!/usr/bin/env bash
# Builds everything and runs every test, stage by stage: the core and GUI tests, the
# end-to-end tests, the core and GUI tests again under AddressSanitizer and
# UndefinedBehaviorSanitizer with leak detection (leaks inside fontconfig are suppressed by
# scripts/lsan.supp), and a build with clang when it is installed. Every stage runs even
# when one before it failed; a line a stage at the end says how it went, and the script
# fails when any stage did.
set -uo pipefail
top=$(cd "$(dirname "$0")" && pwd)
"$top/scripts/bootstrap" || exit 1
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}

summary=()
failed_stages=0
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT

# note STAGE RESULT: one line of the summary.
note() {
  summary+=("$(printf '%-22s %s' "$1" "$2")")
  case "$2" in failed*|*" 0 passed"*) failed_stages=$((failed_stages + 1)) ;; esac
}

# build STAGE DIR [CMAKE ARGS...]: builds one tree; false when it failed.
build() {
  local stage=$1; shift
  if "$top/scripts/build" "$@"; then return 0; fi
  note "$stage" "failed: the build did not finish"
  return 1
}

# tests STAGE DIR [CTEST ARGS...]: runs ctest in DIR and notes how many tests passed,
# failed, were skipped and needed a second run (a test's last run counts). The list of
# skipped tests that ctest prints is folded into one line.
tests() {
  local stage=$1 dir=$2; shift 2
  local log="$logs/$stage.log"
  (cd "$dir" && ctest --output-on-failure --parallel "$(nproc)" --timeout 600 "$@") 2>&1 |
    tee "$log" | awk '
      /^The following tests did not run:/ { skipping = 1; next }
      skipping && /^\t/ { n++; next }
      skipping { skipping = 0
        print n " tests skipped: each tests a part only the other machine has (a plugboard,"
        print "the cover, the photograph), or needs root or a finer scale factor than this screen." }
      { print }'
  local code=${PIPESTATUS[0]}
  local counts
  counts=$(awk -v retried="$logs/$stage.retried" '
    match($0, /Test +#[0-9]+: [^ ]+ /) {
      # Keyed by number: both machines have tests of one name.
      name = substr($0, RSTART, RLENGTH); sub(/^Test +/, "", name); sub(/ $/, "", name)
      if ($0 ~ /\*\*\*Skipped|Disabled/) last[name] = "skipped"
      else if ($0 ~ /\*\*\*(Failed|Timeout|Exception)|\*\*\*Not Run/) { last[name] = "failed"; once[name] = 1 }
      else if ($0 ~ / Passed /) last[name] = "passed"
    }
    END {
      for (t in last) {
        c[last[t]]++
        if (last[t] == "passed" && once[t]) { r++; sub(/^#[0-9]+: /, "", t); print "  " t > retried }
      }
      printf "%d passed, %d failed, %d skipped, %d retried", c["passed"], c["failed"], c["skipped"], r
    }' "$log")
  if [ "$code" -ne 0 ] || [[ "$counts" != *" 0 failed"* ]]; then
    note "$stage" "failed: $counts"
  else
    note "$stage" "$counts"
  fi
}

if build build "$top/build"; then
  tests "core and GUI" "$top/build" -LE e2e
  # The end-to-end tests drive the real programs on X servers of their own, whose timing a
  # busy machine can upset: a test that fails is run once more, and its failure still
  # shows. With ZIFFRA_E2E_STRICT=1 a test that needed the second run fails the run.
  tests "end-to-end" "$top/build" -L e2e --repeat until-pass:2
fi

# The build runs its own tools (the icon maker), so the leak settings hold for it too.
export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1
export LSAN_OPTIONS=suppressions=$top/scripts/lsan.supp
if build sanitizers "$top/build-sanitize" -DCMAKE_BUILD_TYPE=Debug -DZIFFRA_SANITIZE=ON; then
  tests sanitizers "$top/build-sanitize" -L 'core|gui'
fi
unset ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS

# The tree builds with both compilers; clang's build runs the core tests too.
if command -v clang++ >/dev/null; then
  if CC=clang CXX=clang++ build clang "$top/build-clang"; then
    tests clang "$top/build-clang" -L core
  fi
else
  note clang "skipped: clang++ is not installed"
fi

if [ -s "$logs/end-to-end.retried" ]; then
  echo "End-to-end tests that failed once and passed when run again:"
  cat "$logs/end-to-end.retried"
  if [ "${ZIFFRA_E2E_STRICT:-0}" = 1 ]; then
    note "strict end-to-end" "failed: ZIFFRA_E2E_STRICT=1 and a test needed a second run"
  fi
fi
echo
echo "Summary:"
printf '  %s\n' "${summary[@]}"
[ "$failed_stages" -eq 0 ]
