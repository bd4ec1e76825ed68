#!/usr/bin/env bash
# A third model is one folder: in a scratch copy of the source tree, adds the model "trio"
# (program "zifftrio") as README.md's "Adding a model" tells, copied from models/rail with
# its names changed only, and checks that it configures beside the others, builds, installs
# its program, desktop entry, icon and manual page, passes its core tests and enciphers its
# model's vector with ziffra; and that a description past the shared code's limits stops
# the build with a message.
#   scratch_model.sh SOURCE_DIR GENERATOR CXX_COMPILER
set -euo pipefail
source_dir=$1 generator=$2 compiler=$3
scratch=$(mktemp -d "${TMPDIR:-/tmp}/ziffra-scratch-model-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
fail() { echo "scratch_model: $*" >&2; exit 1; }

# The tree as it is, without build trees or version control.
mkdir "$scratch/src"
for entry in "$source_dir"/* "$source_dir"/.[!.]*; do
  [ -e "$entry" ] || continue
  name=$(basename "$entry")
  case "$name" in .git|build|build-*) continue ;; esac
  [ -e "$entry/CMakeCache.txt" ] && continue
  cp -a "$entry" "$scratch/src/"
done
src=$scratch/src

# 1. and 2.: the copy and its names.
cp -r "$src/models/rail" "$src/models/trio"
sed -i 's/^\( *\.cliName = \)"rail",/\1"trio",/; s/^\( *\.programName = \)"ziffrail",/\1"zifftrio",/' \
  "$src/models/trio/model.h"
grep -q '\.cliName = "trio",' "$src/models/trio/model.h" || fail "cliName not found in model.h"
grep -q '\.programName = "zifftrio",' "$src/models/trio/model.h" || fail "programName not found in model.h"

# 3.: configure and build: the programs and what installs with them, and the model's core
# tests.
build=$scratch/build
config=(-G "$generator" -DCMAKE_CXX_COMPILER="$compiler" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZIFFRA_WERROR=ON)
cmake -S "$src" -B "$build" "${config[@]}" > "$scratch/configure.log" 2>&1 ||
  { cat "$scratch/configure.log"; fail "the tree with three models does not configure"; }
grep -q -- "-- Ziffra models: rail;serv;trio$" "$scratch/configure.log" ||
  { cat "$scratch/configure.log"; fail "CMake did not find the three models"; }
core_tests=(core_machine_trio core_cli_trio core_crib_trio core_crib_cli_trio)
cmake --build "$build" -j4 --target ziffra_installables "${core_tests[@]}" > "$scratch/build.log" 2>&1 ||
  { tail -50 "$scratch/build.log"; fail "the model does not build"; }

# 4.: install, its core tests, and its vector.
prefix=$scratch/prefix
cmake --install "$build" --prefix "$prefix" > "$scratch/install.log" 2>&1 ||
  { cat "$scratch/install.log"; fail "the install failed"; }
for file in bin/zifftrio lib/ziffra/zifftrio share/applications/zifftrio.desktop \
            share/icons/hicolor/48x48/apps/zifftrio.png share/man/man1/zifftrio.1.gz; do
  [ -e "$prefix/$file" ] || fail "the install has no $file"
done
grep -q '^Exec=zifftrio$' "$prefix/share/applications/zifftrio.desktop" ||
  fail "the desktop entry does not start zifftrio"
gzip -dc "$prefix/share/man/man1/zifftrio.1.gz" | grep -q '^\.TH ZIFFTRIO 1' ||
  fail "the manual page is not zifftrio's"

# Each test in a process of its own, as ctest runs them.
passed=0
for binary in "${core_tests[@]}"; do
  tests=$("$build/bin/$binary" --gtest_list_tests | awk '/^[^ ]/ { suite = $1 } /^  / { print suite $1 }')
  for test in $tests; do
    "$build/bin/$binary" --gtest_filter="$test" > "$scratch/test.log" 2>&1 ||
      { cat "$scratch/test.log"; fail "$binary: $test failed"; }
    passed=$((passed + 1))
  done
done
[ "$passed" -gt 50 ] || fail "only $passed of the model's core tests ran"

vector=$(sed -n 's/.*kDefaultsVector\[2\] = {"\([A-Z]*\)", "\([A-Z]*\)"};.*/\1 \2/p' "$src/models/trio/expected.h")
read -r plain cipher <<< "$vector"
[ -n "$cipher" ] || fail "models/trio/expected.h has no kDefaultsVector"
got=$(echo "$plain" | "$prefix/bin/ziffra" trio --settings /dev/null)
[ "$got" = "$cipher" ] || fail "ziffra trio gives \"$got\" for $plain, not $cipher"

# A description past what the shared code can do stops the build, saying what needs code.
sed -i 's/^\( *\.wheelCount = \)[0-9]*,/\16,/' "$src/models/trio/model.h"
if cmake --build "$build" -j4 --target ziffra_core_trio > "$scratch/limit.log" 2>&1; then
  fail "a model of six wheels built"
fi
grep -q "the model's wheelCount: the information box holds five wheel lines" "$scratch/limit.log" ||
  { tail -30 "$scratch/limit.log"; fail "six wheels failed without saying why"; }

echo "scratch_model: trio configures, builds, installs, passes $passed core tests and enciphers $plain to $cipher"
