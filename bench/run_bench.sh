#!/usr/bin/env bash
# Whole-run cost of the program: a scripted run from the banner to the pause
# against a trivial C program fed the same script, and their peak memory.
#
#   bench/run_bench.sh [build folder]     (default: build)
#
# Both programs are started directly (fork and exec, standard input from the
# script, standard output to /dev/null), alternately, RUNS times each; the
# medians of the wall times and their ratio are printed, with a run that
# stops at the first prompt for the cost of starting, the console, the file
# and the report alone. Targets: at most 1.5 times the trivial program's
# time and at most 2 MiB more peak memory.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
exe="$build/valkaron"
script="$root/tests/e2e/data/full_run.in"
[ -x "$exe" ] || { echo "no program at $exe: build it first" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "GNU time is missing (apt-get install time)" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# The trivial program reads its input to the end, as the program does, and
# writes one line.
cat > "$work/trivial.c" <<'C'
#include <stdio.h>
int main(void) {
  char buffer[8192];
  while (fread(buffer, 1, sizeof buffer, stdin) > 0) {
  }
  puts("done");
  return 0;
}
C
# The timer starts a program with the given input and waits for it.
cat > "$work/timer.c" <<'C'
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double now(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
}

static double run(const char* exe, const char* input) {
  const double start = now();
  const pid_t pid = fork();
  if (pid == 0) {
    const int in = open(input, O_RDONLY);
    const int out = open("/dev/null", O_WRONLY);
    if (in < 0 || out < 0) _exit(126);
    dup2(in, 0);
    dup2(out, 1);
    execl(exe, exe, (char*)0);
    _exit(127);
  }
  int status;
  waitpid(pid, &status, 0);
  return now() - start;
}

static int by_value(const void* a, const void* b) {
  const double x = *(const double*)a, y = *(const double*)b;
  return (x > y) - (x < y);
}

/* timer RUNS INPUT EXE... : the median wall time of each program in ms */
int main(int argc, char** argv) {
  const int runs = atoi(argv[1]);
  const int programs = argc - 3;
  double* times = malloc(sizeof(double) * (size_t)(runs * programs));
  for (int w = 0; w < 20; ++w)
    for (int p = 0; p < programs; ++p) run(argv[3 + p], argv[2]);
  for (int r = 0; r < runs; ++r)
    for (int p = 0; p < programs; ++p) times[p * runs + r] = run(argv[3 + p], argv[2]);
  for (int p = 0; p < programs; ++p) {
    qsort(times + p * runs, (size_t)runs, sizeof(double), by_value);
    printf("%.4f\n", times[p * runs + runs / 2] * 1e3);
  }
  return 0;
}
C
cc -O2 -o "$work/trivial" "$work/trivial.c"
cc -O2 -o "$work/timer" "$work/timer.c"
# The coordinates file goes to the temporary folder of this run.
export TMPDIR="$work"

# A run that stops at the first prompt (a letter for a bound).
printf 'x\r\n\r\n' > "$work/stop.in"

"$exe" < "$script" > /dev/null || { echo "the scripted run did not complete" >&2; exit 1; }

runs="${RUNS:-300}"
read -r full trivial < <("$work/timer" "$runs" "$script" "$exe" "$work/trivial" | paste -sd' ')
read -r stop trivial_stop < <("$work/timer" "$runs" "$work/stop.in" "$exe" "$work/trivial" | paste -sd' ')

peak() {  # peak resident size in KiB, the largest of five runs
  local best=0 kib
  for _ in 1 2 3 4 5; do
    kib=$(/usr/bin/time -f '%M' "$@" < "$script" 2>&1 >/dev/null | tail -n 1)
    [ "$kib" -gt "$best" ] && best=$kib
  done
  echo "$best"
}
valkaron_kib=$(peak "$exe")
trivial_kib=$(peak "$work/trivial")

awk -v f="$full" -v t="$trivial" -v s="$stop" -v ts="$trivial_stop" \
    -v vk="$valkaron_kib" -v tk="$trivial_kib" -v n="$runs" 'BEGIN {
  printf "time   scripted run %.3f ms, trivial program %.3f ms (medians of %d runs)\n", f, t, n
  printf "ratio  %.2f (target <= 1.50)\n", f / t
  printf "stop   run stopped at the first prompt %.3f ms, ratio %.2f\n", s, s / ts
  printf "memory valkaron %d KiB, trivial %d KiB, difference %d KiB (target <= 2048)\n", vk, tk, vk - tk
}'
