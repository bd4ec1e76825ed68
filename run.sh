#!/usr/bin/env bash
# Builds what is needed and runs a program: ./run.sh PROGRAM ARGS..., PROGRAM one of the
# models' desktop programs (ziffserv, ziffrail, ...) or ziffra.
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
program=${1:-ziffra}
[ $# -gt 0 ] && shift
# The models' programs, as their descriptions name them.
programs=$(sed -n 's/^ *\.programName = "\([a-z0-9]*\)",.*/\1/p' "$top"/models/*/model.h | sort)
if ! printf '%s\n' $programs ziffra | grep -qx -- "$program"; then
  echo "usage: ./run.sh $(printf '%s | ' $programs)ziffra ARGS..." >&2
  exit 2
fi
"$top/scripts/bootstrap" >&2
# Only the program to run is built; ./test.sh builds the rest into the same tree.
"$top/scripts/build" --target "$program" "$top/build" >&2
if [ "$program" != ziffra ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "run.sh: no display to show $program on; use the command-line tool (./run.sh ziffra --help) or run it under Xvfb (xvfb-run ./run.sh $program)." >&2
  exit 1
fi
exec "$top/build/bin/$program" "$@"
