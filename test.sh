#!/usr/bin/env bash
# Builds everything and runs every test: the normal build through ctest, then the core
# tests again under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
"$top/scripts/bootstrap"
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}

"$top/scripts/build" "$top/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
(cd "$top/build" && ctest --output-on-failure --parallel "$(nproc)" --timeout 600)

"$top/scripts/build" "$top/build-sanitize" -DCMAKE_BUILD_TYPE=Debug -DZIFFRA_SANITIZE=ON
(cd "$top/build-sanitize" && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --output-on-failure --parallel "$(nproc)" --timeout 600 -L core)
