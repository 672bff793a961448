#!/usr/bin/env bash
# The decision of tests/wine/run-test.sh, with a fake Wine in its place: a
# start that wrote nothing but Wine's own lines is made once more, a
# program that wrote anything keeps its status however it ended, and a
# second failed start is the run's result.
#   tests/wine/run-test_test.sh
set -u
runner=$(cd "$(dirname "$0")" && pwd)/run-test.sh
work=$(mktemp -d "${TMPDIR:-/tmp}/run-test-test.XXXXXX")
trap 'rm -rf "$work"' EXIT

# The fake Wine: "fake-wine <behaviour> [arguments...]". Each call counts
# itself in calls.<behaviour>; a behaviour "A,B" acts as A on the first call
# and as B on every later one.
#   started  prints a test's output and its arguments, status 0
#   failed   prints a failing test's output, status 1
#   crashed  prints the start of a test, dies by SIGSEGV
#   silent   prints nothing, status 1
#   empty    prints nothing, status 0 (Wine's server went away)
#   own      prints a program's own line on stderr, status 3
#   tmpdir   Wine's message about its temporary folder, status 1
#   client   Wine's client error and a line of the program's, status 1
#   segv     dies by SIGSEGV before any output
cat >"$work/fake-wine" <<'EOF'
#!/usr/bin/env bash
behaviour=$1
shift
counter=calls.${behaviour//,/_}
n=$(($(cat "$counter" 2>/dev/null || echo 0) + 1))
echo "$n" >"$counter"
if [[ $behaviour == *,* ]]; then
  if [ "$n" -eq 1 ]; then behaviour=${behaviour%%,*}; else behaviour=${behaviour#*,}; fi
fi
case $behaviour in
  started) printf '[==========] Running 1 test\n[  PASSED  ] 1 test.\nargs:%s\n' "$*" ;;
  failed) printf '[ RUN      ] A.B\n[  FAILED  ] A.B\n'; exit 1 ;;
  crashed) printf '[ RUN      ] A.B\n'; kill -SEGV $$ ;;
  silent) exit 1 ;;
  empty) exit 0 ;;
  own) echo "Assertion failed: x" >&2; exit 3 ;;
  tmpdir)
    echo "wine: fixed a temporary directory error, please try running the same command again" >&2
    exit 1 ;;
  client) echo "wine client error:0: read: Bad file descriptor" >&2; echo "program says" >&2; exit 1 ;;
  segv) kill -SEGV $$ ;;
esac
EOF
chmod +x "$work/fake-wine"

failures=0
# expect <behaviour> <status> <calls> <retry told: yes|no> [arguments...]
expect() {
  local behaviour=$1 want_status=$2 want_calls=$3 want_told=$4
  shift 4
  local status=0 calls told=no
  (cd "$work" && rm -f calls.* && "$runner" ./fake-wine "$behaviour" "$@" >out 2>err) || status=$?
  calls=$(cat "$work/calls.${behaviour//,/_}" 2>/dev/null || echo 0)
  ! grep -q '^run-test: Wine did not start' "$work/err" || told=yes
  if [ "$status" -ne "$want_status" ] || [ "$calls" -ne "$want_calls" ] || [ "$told" != "$want_told" ]; then
    echo "FAIL $behaviour: status $status (want $want_status), $calls calls (want $want_calls)," \
      "retry told: $told (want $want_told)"
    sed 's/^/  stdout: /' "$work/out"
    sed 's/^/  stderr: /' "$work/err"
    failures=$((failures + 1))
  else
    echo "ok   $behaviour: status $status after $calls call(s)"
  fi
}

# Wine fails to start the program once, with words of its own or none: the
# second start runs it, and its output and arguments come through
# unchanged.
expect tmpdir,started 0 2 yes --gtest_filter='A.*' 'two words'
grep -qx "args:--gtest_filter=A.\* two words" "$work/out" || {
  echo "FAIL the arguments did not reach the program: $(cat "$work/out")"
  failures=$((failures + 1))
}
expect segv,started 0 2 yes
expect silent,started 0 2 yes
expect empty,started 0 2 yes
# Wine fails twice: the second failure is the result, and a program that
# never ran does not pass.
expect tmpdir 1 2 yes
expect empty 1 2 yes
# Programs that wrote anything keep their status, although a second run
# would pass.
expect failed,started 1 1 no
expect crashed,started 139 1 no
expect own,started 3 1 no
expect client,started 1 1 no
# A program that ran and passed is run once.
expect started 0 1 no

if [ "$failures" -ne 0 ]; then
  echo "$failures case(s) failed"
  exit 1
fi
echo "every case holds"
