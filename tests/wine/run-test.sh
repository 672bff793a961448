#!/usr/bin/env bash
# Runs a test program of the Windows build; ctest and gtest_discover_tests
# use it as the emulator:
#   tests/wine/run-test.sh <wine> <program.exe> [arguments...]
#
# Now and then Wine fails to start a program at all. It ends at once, before
# the program has written a byte, either with a line of its own on stderr
# ("wine: fixed a temporary directory error, please try running the same
# command again", "wine client error:...", "wineserver: ...") and a status
# of its own, or killed by a signal in its loader, or with status 0 when
# its server went away under it. Such a start is told on stderr and made
# once more. Whatever else ends a run keeps its status: a program that
# wrote anything to its standard output, or that left anything but Wine's
# own lines on stderr, has run, and a test that ran and failed never
# passes by being run again. Every test program writes to its standard
# output when it runs (GoogleTest does, first thing): a run that ends with
# status 0 and wrote nothing, twice, ran no test and fails.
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

# True when the run just made never started the program: nothing on
# stdout, nothing on stderr but Wine's own lines, and status 0, or a
# failing status that either comes with such a line or is Wine's loader
# dying by SIGILL, SIGABRT, SIGBUS or SIGSEGV (a program's own faults end it
# with a status, never a signal).
not_started() {
  [ ! -s "$work/out" ] || return 1
  if grep -Evq "$wine_line|^[[:space:]]*$" "$work/err"; then
    return 1
  fi
  if [ "$status" -eq 0 ] || grep -Eq "$wine_line" "$work/err"; then
    return 0
  fi
  case $status in
    132 | 134 | 135 | 139) return 0 ;;
  esac
  return 1
}

pass_on() {
  cat "$work/out"
  cat "$work/err" >&2
}

run "$@"
if not_started; then
  reason=$(grep -Em1 "$wine_line" "$work/err" || true)
  echo "run-test: Wine did not start $2 (status $status${reason:+: $reason}); starting it once more" >&2
  run "$@"
fi
pass_on
if [ "$status" -eq 0 ] && [ ! -s "$work/out" ]; then
  echo "run-test: $2 wrote nothing, twice: it ran no test" >&2
  exit 1
fi
exit "$status"
