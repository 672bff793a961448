#!/usr/bin/env bash
# Compares the output of same_bits from the Linux build with the output of
# same_bits.exe from the Windows build run under Wine:
#   tests/wine/compare-same-bits.sh <same_bits> <same_bits.exe>
# Every section but libm must be identical line for line; for libm, the C
# libraries' own expl, powl and log10l, the number of differing values is
# printed to show why the program does not use them.
set -euo pipefail
if [ $# -ne 2 ]; then
  echo "usage: $0 <linux same_bits> <windows same_bits.exe>" >&2
  exit 2
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$1" > "$work/linux.txt"
wine "$2" | tr -d '\r' > "$work/windows.txt"

status=0
for section in exact model finder field libm; do
  grep "^$section " "$work/linux.txt" > "$work/l.$section" || true
  grep "^$section " "$work/windows.txt" > "$work/w.$section" || true
  total=$(wc -l < "$work/l.$section")
  if [ "$total" -eq 0 ] || [ "$(wc -l < "$work/w.$section")" -ne "$total" ]; then
    echo "same bits: section $section has $total Linux lines and $(wc -l < "$work/w.$section") Windows lines"
    status=1
    continue
  fi
  differ=$(paste -d'\n' "$work/l.$section" "$work/w.$section" | paste - - | awk -F'\t' '$1 != $2' | wc -l)
  if [ "$section" = libm ]; then
    echo "same bits: the C libraries' expl, powl and log10l differ in $differ of $total values (not used by the program)"
    continue
  fi
  echo "same bits: $section: $differ of $total values differ"
  if [ "$differ" -ne 0 ]; then
    paste -d'\n' "$work/l.$section" "$work/w.$section" | paste - - | awk -F'\t' '$1 != $2 { print "  linux:   " $1; print "  windows: " $2 }' | head -20
    status=1
  fi
done
exit $status
