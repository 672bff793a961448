#!/usr/bin/env python3
"""Checks the project's #include "..." lines against the direction of
includes that ARCHITECTURE.md gives, and that the tour names every
top-level folder.

The rules are the block of lines `room -> what it may include` under the
heading "Direction of includes" in ARCHITECTURE.md. A room is a folder (or
a file); a file belongs to the longest room its path starts with. A file
may include the files of its own room, and those whose path starts with an
entry of its room's list ("*": anything).

Usage: python3 tools/check_includes.py [repository root]
Prints each include that runs against the rules as file:line and exits 1.
"""
import os
import re
import subprocess
import sys

SOURCE_ENDINGS = ('.h', '.cpp', '.c', '.cc', '.hpp')
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def read_rules(text):
    """The rules block: {room: [entries]}, in the order written."""
    lines = text.splitlines()
    try:
        start = next(i for i, line in enumerate(lines)
                     if line.startswith('#') and 'Direction of includes' in line)
    except StopIteration:
        sys.exit('ARCHITECTURE.md: no "Direction of includes" section')
    fence = next(i for i in range(start, len(lines)) if lines[i].startswith('```'))
    rules = {}
    for line in lines[fence + 1:]:
        if line.startswith('```'):
            break
        if not line.strip():
            continue
        room, arrow, entries = line.partition('->')
        if not arrow:
            sys.exit(f'ARCHITECTURE.md: a rule without "->": {line!r}')
        rules[room.strip().rstrip('/')] = entries.split()
    if not rules:
        sys.exit('ARCHITECTURE.md: the "Direction of includes" block is empty')
    return rules


def starts_with(path, prefix):
    return path == prefix or path.startswith(prefix.rstrip('/') + '/')


def room_of(path, rooms):
    matches = [room for room in rooms if starts_with(path, room)]
    return max(matches, key=len) if matches else None


def tracked_files(root):
    """The repository's files; outside a git checkout, the tree without its
    build folders."""
    try:
        out = subprocess.run(['git', '-C', root, 'ls-files'], check=True, capture_output=True,
                             text=True).stdout
        return [line for line in out.splitlines() if line]
    except (OSError, subprocess.CalledProcessError):
        files = []
        for folder, subfolders, names in os.walk(root):
            subfolders[:] = [d for d in subfolders
                             if not d.startswith(('build', '.git')) and d != 'node_modules']
            files += [os.path.relpath(os.path.join(folder, name), root) for name in names]
        return files


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..')
    with open(os.path.join(root, 'ARCHITECTURE.md'), encoding='utf-8') as f:
        tour = f.read()
    rules = read_rules(tour)
    files = tracked_files(root)
    problems = []

    # The tour names every top-level folder.
    for folder in sorted({path.split('/')[0] for path in files if '/' in path}):
        if f'`{folder}/`' not in tour:
            problems.append(f'ARCHITECTURE.md: the top-level folder {folder}/ is not described')

    for path in files:
        if not path.endswith(SOURCE_ENDINGS) or not os.path.exists(os.path.join(root, path)):
            continue
        room = room_of(path, rules)
        with open(os.path.join(root, path), encoding='utf-8', errors='replace') as f:
            lines = f.read().splitlines()
        for number, line in enumerate(lines, 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            target = match.group(1)
            if '/' not in target:
                continue  # a generated file or a header beside the source
            if room is None:
                problems.append(f'{path}:{number}: includes "{target}", but {path} lies in no room '
                                'of ARCHITECTURE.md')
                continue
            allowed = rules[room]
            if room_of(target, rules) == room or '*' in allowed or \
                    any(starts_with(target, entry) for entry in allowed):
                continue
            problems.append(f'{path}:{number}: {room}/ includes "{target}", against the direction '
                            f'of includes in ARCHITECTURE.md ({room} -> {" ".join(allowed) or "nothing"})')

    for problem in problems:
        print(problem)
    if problems:
        print(f'include direction: {len(problems)} problem(s)', file=sys.stderr)
        return 1
    print('include direction: every include follows ARCHITECTURE.md')
    return 0


if __name__ == '__main__':
    sys.exit(main())
