#!/usr/bin/env bash
# Compares two outputs of the bit survey (same_bits): the x87 Linux build's
# and another build's (Windows under Wine, the software extended type, the
# aarch64 build under QEMU):
#   tests/wine/compare-same-bits.sh <reference output> <other output> <other's name>
# Every section but libm must be identical line for line. libm, the C
# libraries' own expl, powl and log10l, exists only where the extended type
# is the hardware's; where both outputs have it, the number of differing
# values is printed to show why the program does not use them.
set -euo pipefail
if [ $# -ne 3 ]; then
  echo "usage: $0 <reference output> <other output> <other's name>" >&2
  exit 2
fi
reference=$1
other=$2
name=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
tr -d '\r' < "$reference" > "$work/ref.txt"
tr -d '\r' < "$other" > "$work/other.txt"

status=0
for section in exact model finder trace field libm; do
  grep "^$section " "$work/ref.txt" > "$work/r.$section" || true
  grep "^$section " "$work/other.txt" > "$work/o.$section" || true
  total=$(wc -l < "$work/r.$section")
  count=$(wc -l < "$work/o.$section")
  if [ "$section" = libm ] && { [ "$total" -eq 0 ] || [ "$count" -eq 0 ]; }; then
    continue
  fi
  if [ "$total" -eq 0 ] || [ "$count" -ne "$total" ]; then
    echo "same bits ($name): section $section has $total reference lines and $count lines"
    status=1
    continue
  fi
  differ=$(paste -d'\n' "$work/r.$section" "$work/o.$section" | paste - - | awk -F'\t' '$1 != $2' | wc -l)
  if [ "$section" = libm ]; then
    echo "same bits ($name): the C libraries' expl, powl and log10l differ in $differ of $total values (not used by the program)"
    continue
  fi
  echo "same bits ($name): $section: $differ of $total values differ"
  if [ "$differ" -ne 0 ]; then
    paste -d'\n' "$work/r.$section" "$work/o.$section" | paste - - |
      awk -F'\t' -v n="$name" '$1 != $2 { print "  reference: " $1; printf "  %s: %s\n", n, $2 }' | head -20
    status=1
  fi
done
exit $status
