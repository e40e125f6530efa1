#!/usr/bin/env python3
"""Checks that the folders of app/ include one another one way only.

Every file of app/<folder>/ belongs to <folder> (files directly in app/ to
"app"). An #include "<folder>/x.h", or "x.h" of the file's own folder, is an
arrow between folders. The script fails when the arrows make a circle
(folders that reach one another), or when a folder includes one that is not
below it in LAYERS (folders on one layer include none of each other). With
--graph it prints every arrow first.

  scripts/check-include-directions.py [--graph]
"""
import os
import re
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'app')
# Bottom to top; app/CMakeLists.txt adds the folders in this order.
LAYERS = [
    ['utils'],
    ['models'],
    ['services'],
    ['interview', 'saved'],
    ['theme'],
    ['widgets'],
    ['desktop'],
    ['screens'],
    ['app'],
]
RANK = {folder: rank for rank, layer in enumerate(LAYERS) for folder in layer}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def folder_of(path):
    rel = os.path.relpath(path, ROOT)
    parts = rel.split(os.sep)
    return parts[0] if len(parts) > 1 else 'app'


def arrows():
    found = {}
    folders = set()
    for base, _, files in os.walk(ROOT):
        for name in files:
            if not name.endswith(('.h', '.cpp')):
                continue
            path = os.path.join(base, name)
            here = folder_of(path)
            folders.add(here)
            with open(path, encoding='utf-8') as source:
                text = source.read()
            for target in INCLUDE.findall(text):
                if '/' in target:
                    there = target.split('/')[0]
                    if not os.path.isdir(os.path.join(ROOT, there)):
                        continue
                else:
                    if not os.path.exists(os.path.join(base, target)):
                        continue
                    there = here
                if there != here:
                    found.setdefault((here, there), []).append(os.path.relpath(path, ROOT))
    return folders, found


def circles(folders, found):
    """Strongly connected groups of more than one folder (Tarjan)."""
    edges = {f: sorted({b for (a, b) in found if a == f}) for f in folders}
    index, low, stack, on, groups = {}, {}, [], set(), []

    def visit(v):
        index[v] = low[v] = len(index)
        stack.append(v)
        on.add(v)
        for w in edges[v]:
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            group = []
            while True:
                w = stack.pop()
                on.discard(w)
                group.append(w)
                if w == v:
                    break
            if len(group) > 1:
                groups.append(sorted(group))

    for f in sorted(folders):
        if f not in index:
            visit(f)
    return groups


def main():
    folders, found = arrows()
    if '--graph' in sys.argv:
        for (a, b), files in sorted(found.items()):
            print(f'{a} -> {b}  ({len(files)}: {", ".join(sorted(files)[:3])}{", …" if len(files) > 3 else ""})')
    failed = False
    for folder in sorted(folders - RANK.keys()):
        print(f'folder {folder} has no place in LAYERS')
        failed = True
    for (a, b), files in sorted(found.items()):
        if a in RANK and b in RANK and RANK[b] >= RANK[a]:
            print(f'{a} includes {b}, which is not below it: {", ".join(sorted(set(files)))}')
            failed = True
    groups = circles(folders, found)
    for group in groups:
        members = set(group)
        print('include circle between folders: ' + ', '.join(group))
        for (a, b), files in sorted(found.items()):
            if a in members and b in members:
                print(f'  {a} -> {b}: {", ".join(sorted(files))}')
    if groups or failed:
        return 1
    print(f'{len(folders)} folders, {len(found)} arrows, all downwards, no include circle')
    return 0


if __name__ == '__main__':
    sys.exit(main())
