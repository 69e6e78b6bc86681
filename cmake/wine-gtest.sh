#!/bin/sh
# Runs a GoogleTest program under Wine: wine-gtest.sh RUNNER... -- PROGRAM ARGS...
# (RUNNER is the build's Wine runner, cmake/wine-run.sh and the width).
#
# Once a Windows program has ended, Wine's server gives its Unix process a
# second to be gone and then kills it (SIGKILL, status 137). The libraries'
# clean-up on the way out (Mesa's among them) can take longer than that on a
# loaded machine, and a 32-bit program runs emulated where the machine cannot
# run 32-bit code: the program's own status is then lost. The program writes
# its results as XML first (GTEST_OUTPUT, which Wine hands on), so that such
# a run is judged by them: passed when every test ran and none failed.
runner=
while [ "$1" != -- ]; do runner="$runner $1"; shift; done
shift
results=$(mktemp --suffix=.xml)
trap 'rm -f "$results"' EXIT
GTEST_OUTPUT="xml:Z:$(printf '%s' "$results" | sed 's|/|\\|g')"
export GTEST_OUTPUT
status=0
# shellcheck disable=SC2086
$runner "$@" || status=$?
if [ "$status" -eq 137 ] && grep -q '<testsuites ' "$results" &&
    grep '<testsuites ' "$results" | grep -q ' failures="0"' &&
    grep '<testsuites ' "$results" | grep -q ' errors="0"'; then
  echo "note: the tests passed; Wine killed what was left of the program's process on its way out (status 137)" >&2
  exit 0
fi
exit "$status"
