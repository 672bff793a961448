#!/usr/bin/env bash
# Whole-run cost of the program: a scripted run from the banner to the pause
# against a trivial C program fed the same script, timed with hyperfine and
# measured for peak memory with GNU time.
#
#   bench/run_bench.sh [build folder]     (default: build)
#
# Prints the mean and median times, their ratio, the time of a run that
# stops at the first prompt, the peak resident sizes and their difference. Targets: at most 1.5 times the trivial program's time and at
# most 2 MiB more peak memory.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
exe="$build/valkaron"
script="$root/tests/e2e/data/full_run.in"
[ -x "$exe" ] || { echo "no program at $exe: build it first" >&2; exit 1; }
command -v hyperfine >/dev/null || { echo "hyperfine is missing (apt-get install hyperfine)" >&2; exit 1; }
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
cc -O2 -o "$work/trivial" "$work/trivial.c"
# The coordinates file goes to the temporary folder of this run.
export TMPDIR="$work"

# A run that stops at the first prompt (a letter for a bound) shows the cost
# of starting, the console, the file and the report without the numerics.
printf 'x\r\n\r\n' > "$work/stop.in"

# The stopping run ends with status 4, so hyperfine ignores exit codes;
# check here that the scripted run completes.
"$exe" < "$script" > /dev/null || { echo "the scripted run did not complete" >&2; exit 1; }

hyperfine --style basic -i --warmup 20 --runs "${RUNS:-300}" --export-json "$work/times.json" \
  -n valkaron "$exe < '$script' > /dev/null" \
  -n trivial "'$work/trivial' < '$script' > /dev/null" \
  -n valkaron-stop "$exe < '$work/stop.in' > /dev/null"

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

python3 - "$work/times.json" "$valkaron_kib" "$trivial_kib" <<'PY'
import json, sys
results = {r["command"]: r for r in json.load(open(sys.argv[1]))["results"]}
v, t = results["valkaron"], results["trivial"]
ratio = v["mean"] / t["mean"]
vk, tk = int(sys.argv[2]), int(sys.argv[3])
print(f"time   valkaron mean {v['mean']*1e3:.3f} ms +- {v['stddev']*1e3:.3f} "
      f"(median {v['median']*1e3:.3f}, min {v['min']*1e3:.3f}); "
      f"trivial mean {t['mean']*1e3:.3f} ms +- {t['stddev']*1e3:.3f} "
      f"(median {t['median']*1e3:.3f}, min {t['min']*1e3:.3f})")
print(f"ratio  mean {ratio:.2f}, median {v['median'] / t['median']:.2f} (target <= 1.50)")
s = results["valkaron-stop"]
print(f"stop   valkaron stopped at the first prompt: mean {s['mean']*1e3:.3f} ms, "
      f"median {s['median']*1e3:.3f}, ratio to trivial by median {s['median'] / t['median']:.2f}")
print(f"memory valkaron {vk} KiB, trivial {tk} KiB, difference {vk - tk} KiB (target <= 2048)")
PY
