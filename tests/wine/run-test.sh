#!/usr/bin/env bash
# Runs a test program of the Windows build; ctest and gtest_discover_tests
# use it as the emulator:
#   tests/wine/run-test.sh <wine> <program.exe> [arguments...]
#
# Now and then Wine fails to start a program at all: the run ends at once,
# with or without a line of Wine's own on stderr ("wine: ...", "wine client
# error:...", "wineserver: ..."), with a failing status, or with status 0
# when Wine's server went away under it, and the program has not written a
# byte. Every test program writes to its standard output before any test
# runs (GoogleTest does, first thing, and flushes it before each test), so
# a run with nothing on stdout and nothing on stderr but Wine's own lines
# ran no test: it is told on stderr and started once more. Any other run
# keeps its status: a test that ran and failed never passes by being run
# again. A run that wrote nothing and ended with status 0, twice, ran no
# test and fails.
set -u

if [ $# -lt 2 ]; then
  echo "usage: $0 <wine> <program> [arguments...]" >&2
  exit 2
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/run-test.XXXXXX") || exit 2
trap 'rm -rf "$work"' EXIT

# Wine's own diagnostics, as opposed to anything a program writes.
wine_line='^(wine: |wine client error|wineserver: |preloader: |[0-9a-f]+:err:)'

# The output goes to files and is passed on when the run has ended: a Wine
# server started by the run keeps its standard error open long after, and
# on a pipe the caller would wait for it.
run() {
  status=0
  "$@" >"$work/out" 2>"$work/err" || status=$?
}

# True when the run just made started no test: nothing on stdout, and
# nothing on stderr but Wine's own lines.
not_started() {
  [ ! -s "$work/out" ] && ! grep -Evq "$wine_line|^[[:space:]]*$" "$work/err"
}

pass_on() {
  cat "$work/out"
  cat "$work/err" >&2
}

run "$@"
if not_started; then
  reason=$(grep -Em1 "$wine_line" "$work/err" || true)
  echo "run-test: Wine did not start $2 (status $status, nothing written${reason:+; $reason});" \
    "starting it once more" >&2
  run "$@"
fi
pass_on
if [ "$status" -eq 0 ] && [ ! -s "$work/out" ]; then
  echo "run-test: $2 wrote nothing: it ran no test" >&2
  exit 1
fi
exit "$status"
