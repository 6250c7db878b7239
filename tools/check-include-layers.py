#!/usr/bin/env python3
"""Checks the include graph between the product's folders: no circle, and no folder including one
of a higher layer. Prints the folder graph with --print."""
import os
import re
import sys

# Lowest layer first; a folder may include its own files and those of lower layers only.
layers = [
    ["dsp/primitives"],
    ["dsp/filter", "dsp/gate", "dsp/eq", "dsp/compressor", "dsp/tone"],
    ["processor/files", "processor/parameters"],
    ["processor/state"],
    ["processor"],
    ["ui/look", "ui/editing"],
    ["ui/widgets"],
    ["ui/analyser", "ui/presets"],
    ["ui/panel"],
    ["ui/editor"],
    ["tools/artwork"],
]
rank = {folder: i for i, group in enumerate(layers) for folder in group}
root = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
include = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)


def folder_of(path):
    folder = os.path.dirname(path)
    return folder if folder in rank else None


def resolve(name, including):
    for candidate in (os.path.join(os.path.dirname(including), name), name):
        candidate = os.path.normpath(candidate)
        if os.path.isfile(os.path.join(root, candidate)):
            return candidate
    return None


edges = {}
faults = []
for top in ("dsp", "processor", "ui", "tools/artwork"):
    for directory, _, names in os.walk(os.path.join(root, top)):
        for name in names:
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.relpath(os.path.join(directory, name), root)
            source = folder_of(path)
            if source is None:
                faults.append(f"{path}: a source outside the known folders")
                continue
            with open(os.path.join(root, path), encoding="utf-8") as text:
                for included in include.findall(text.read()):
                    target_path = resolve(included, path)
                    target = folder_of(target_path) if target_path else None
                    if target is None or target == source:
                        continue
                    edges.setdefault((source, target), []).append(f"{path} -> {target_path}")
                    if rank[target] >= rank[source]:
                        faults.append(f"{path} includes {target_path}: {target} is not below {source}")

if "--print" in sys.argv:
    for (source, target), where in sorted(edges.items()):
        print(f"{source} -> {target} ({len(where)})")
for fault in faults:
    print(fault, file=sys.stderr)
sys.exit(1 if faults else 0)
