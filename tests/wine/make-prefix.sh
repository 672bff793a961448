#!/usr/bin/env bash
# Creates a Wine prefix once, to be copied (cp -a) for every test run:
#   tests/wine/make-prefix.sh <folder>
# The prefix is booted without the Mono and Gecko installers, its
# wineserver is waited for so the copy is complete, and drive_c/temp
# exists as the folder of the coordinates file. An existing prefix is
# reused when it is complete.
#
# wineboot copies Wine's own DLLs and programs into drive_c/windows (about
# 700 MB). Every copy that is byte for byte the installed file becomes a
# symbolic link to it, which Wine loads the same way; the template shrinks
# to about 80 MB and a cp -a of it takes a fraction of a second.
set -euo pipefail

if [ $# -ne 1 ]; then
  echo "usage: $0 <prefix folder>" >&2
  exit 2
fi
prefix=$(realpath -m "$1")

export WINEPREFIX="$prefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY

if [ -f "$prefix/system.reg" ] && [ -d "$prefix/drive_c/windows" ]; then
  mkdir -p "$prefix/drive_c/temp"
  exit 0
fi

rm -rf "$prefix"
mkdir -p "$(dirname "$prefix")"
wineboot -i >/dev/null 2>&1
# wineboot returns before the registry is written; the server writes it
# when it ends.
wineserver -w
if [ ! -f "$prefix/system.reg" ]; then
  echo "make-prefix: wineboot did not create $prefix" >&2
  exit 1
fi

builtin_dir=""
for dir in /usr/lib/x86_64-linux-gnu/wine/x86_64-windows /usr/lib/wine/x86_64-windows \
           /usr/lib64/wine/x86_64-windows /opt/wine-stable/lib64/wine/x86_64-windows; do
  if [ -f "$dir/kernel32.dll" ]; then builtin_dir=$dir; break; fi
done
if [ -n "$builtin_dir" ]; then
  find "$prefix/drive_c/windows" -type f -print0 |
    while IFS= read -r -d '' file; do
      installed="$builtin_dir/$(basename "$file")"
      if [ -f "$installed" ] && cmp -s "$file" "$installed"; then
        ln -sf "$installed" "$file"
      fi
    done
fi

mkdir -p "$prefix/drive_c/temp"
