#!/usr/bin/env bash
# Builds everything and runs every test: the normal build through ctest, then the core
# and GUI tests again under AddressSanitizer and UndefinedBehaviorSanitizer with leak
# detection (leaks inside fontconfig are suppressed by scripts/lsan.supp).
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
"$top/scripts/bootstrap"
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}

"$top/scripts/build" "$top/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZIFFRA_WERROR=ON
(cd "$top/build" && ctest --output-on-failure --parallel "$(nproc)" --timeout 600 -LE e2e)
# The end-to-end tests drive the real programs on X servers of their own, whose timing a
# busy machine can upset: a test that fails is run once more, and its failure still shows.
# Every test that needed the second run is named at the end; with ZIFFRA_E2E_STRICT=1 it
# fails the run.
e2e_log=$(mktemp)
trap 'rm -f "$e2e_log"' EXIT
(cd "$top/build" && ctest --output-on-failure --parallel "$(nproc)" --timeout 600 -L e2e \
  --repeat until-pass:2) | tee "$e2e_log"
retried=$(sed -nE 's/.*Test +#[0-9]+: ([^ ]+) .*\*\*\*(Failed|Timeout|Exception).*/\1/p' "$e2e_log" | sort -u)

# The build runs its own tools (the icon maker), so the leak settings hold for it too.
export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1
export LSAN_OPTIONS=suppressions=$top/scripts/lsan.supp
"$top/scripts/build" "$top/build-sanitize" -DCMAKE_BUILD_TYPE=Debug -DZIFFRA_SANITIZE=ON \
  -DZIFFRA_WERROR=ON
(cd "$top/build-sanitize" &&
  ctest --output-on-failure --parallel "$(nproc)" --timeout 600 -L 'core|gui')

if [ -n "$retried" ]; then
  echo "End-to-end tests that failed once and passed when run again:"
  sed 's/^/  /' <<<"$retried"
  if [ "${ZIFFRA_E2E_STRICT:-0}" = 1 ]; then
    echo "ZIFFRA_E2E_STRICT=1: a retried test fails the run"
    exit 1
  fi
fi
