#!/usr/bin/env python3
"""Checks that the editor's colours come from UiPalette: no ARGB number, no colour made from numbers
and no JUCE colour but white, black and transparent black in ui/ outside ui/look/UiPalette.h."""
import os
import re
import sys

root = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
palette = os.path.join("ui", "look", "UiPalette.h")
comment = re.compile(r"//[^\n]*|/\*.*?\*/", re.S)
string = re.compile(r'"(?:\\.|[^"\\\n])*"')
patterns = [
    (re.compile(r"\b0[xX][0-9a-fA-F]{8}[uUlL]*\b"), "an ARGB number"),
    (re.compile(r"\bColour\s*[({]\s*(?!0[xX][0-9a-fA-F]{8}(?![0-9a-fA-F]))(?:0[xX]|\d|\(\s*(?:juce::)?uint)"), "a colour made from a number"),
    (re.compile(r"\bColour::(?:fromRGB|fromRGBA|fromFloatRGBA|fromHSV|fromHSL|greyLevel|fromString)\b"), "a colour made from numbers"),
    (re.compile(r"\bColours::(?!(?:white|black|transparentBlack)\b)\w+"), "a JUCE colour other than white, black and transparent black"),
]

faults = []
for directory, _, names in os.walk(os.path.join(root, "ui")):
    for name in sorted(names):
        if not name.endswith((".h", ".cpp")):
            continue
        path = os.path.relpath(os.path.join(directory, name), root)
        if path == palette:
            continue
        with open(os.path.join(root, path), encoding="utf-8") as text:
            # Comments and strings keep their line breaks, so that line numbers stay right.
            source = comment.sub(lambda m: "\n" * m.group(0).count("\n"), text.read())
            source = string.sub('""', source)
        for number, line in enumerate(source.splitlines(), 1):
            for pattern, what in patterns:
                for match in pattern.finditer(line):
                    faults.append(f"{path}:{number}: {what} ({match.group(0)}): name it in {palette}")

for fault in faults:
    print(fault, file=sys.stderr)
sys.exit(1 if faults else 0)
