#!/usr/bin/env python3
"""Compares two raw float traces written by rwgl_engine_trace: values that differ in their bits,
the largest absolute deviation, the largest magnitude in the first trace (the peak) and the
deviation in units in the last place of a float of that peak's size."""
import array
import math
import sys


def load(path):
    values = array.array("f")
    with open(path, "rb") as f:
        values.frombytes(f.read())
    return values


def main():
    if len(sys.argv) != 3:
        print("usage: compare-traces.py <old> <new>")
        return 2
    old, new = load(sys.argv[1]), load(sys.argv[2])
    if len(old) != len(new):
        print(f"lengths differ: {len(old)} and {len(new)}")
        return 1
    differing = 0
    worst = 0.0
    peak = 0.0
    old_bits, new_bits = old.tobytes(), new.tobytes()
    for i, (a, b) in enumerate(zip(old, new)):
        if math.isfinite(a):
            peak = max(peak, abs(a))
        if old_bits[4 * i:4 * i + 4] != new_bits[4 * i:4 * i + 4]:
            differing += 1
            worst = max(worst, abs(a - b)) if math.isfinite(a - b) else math.inf
    peak_ulp = 2.0 ** (math.frexp(peak)[1] - 24) if peak > 0.0 else math.inf
    print(f"{len(old)} values, {differing} differ, largest deviation {worst:.3g}, peak {peak:.3g}, "
          f"deviation {worst / peak_ulp:.3g} ulp of the peak")
    return 0 if differing == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
