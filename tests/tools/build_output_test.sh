#!/usr/bin/env bash
# What tools/run and tools/quick print of a build (numchart_build of
# tools/common.sh), on a small project of a few targets: one line when
# something is rebuilt, with the compiler's warnings as it gives them;
# nothing when nothing changed; an error shown, and the build's failure
# kept as the function's status.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../tools/common.sh"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
NUMCHART_ROOT="$work/source"
mkdir -p "$NUMCHART_ROOT"
cat >"$NUMCHART_ROOT/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.21)
project(small LANGUAGES CXX)
add_library(one STATIC one.cpp)
add_library(two STATIC two.cpp)
add_executable(three three.cpp)
target_link_libraries(three PRIVATE one two)
CMAKE
echo 'int One() { return 1; }' >"$NUMCHART_ROOT/one.cpp"
echo 'int Two() { int unused = 2; return 2; }' >"$NUMCHART_ROOT/two.cpp"
echo 'int One(); int Two(); int main() { return One() + Two() - 3; }' >"$NUMCHART_ROOT/three.cpp"

failures=0
fail() {
  echo "FAIL: $1" >&2
  printf '%s\n' "$2" | sed 's/^/  | /' >&2
  failures=$((failures + 1))
}

export CXXFLAGS=-Wall LC_ALL=C
first="$(numchart_build "$work/build")"
status=$?
[ "$status" -eq 0 ] || fail "the first build failed ($status)" "$first"
[ "$(printf '%s\n' "$first" | grep -c '^Building what changed in ')" -eq 1 ] ||
  fail "the first build says once that it builds" "$first"
printf '%s\n' "$first" | grep -q "unused variable 'unused'" ||
  fail "the compiler's warning is shown" "$first"
printf '%s\n' "$first" | grep -q '^\[ *[0-9]*%\]' && fail "no progress line" "$first"

again="$(numchart_build "$work/build")"
status=$?
[ "$status" -eq 0 ] || fail "the build with nothing to do failed ($status)" "$again"
[ -z "$again" ] || fail "nothing changed, nothing is printed" "$again"

echo 'int One() { return missing; }' >"$NUMCHART_ROOT/one.cpp"
broken="$(numchart_build "$work/build" 2>&1)"
status=$?
[ "$status" -ne 0 ] || fail "a failed build is the function's failure" "$broken"
printf '%s\n' "$broken" | grep -q "'missing' was not declared" ||
  fail "the compiler's error is shown" "$broken"

[ "$failures" -eq 0 ] && echo "build output: every check held"
exit $((failures > 0))
