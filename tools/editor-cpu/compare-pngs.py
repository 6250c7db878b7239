#!/usr/bin/env python3
"""compare-pngs.py OLD_DIR NEW_DIR [--diff-dir DIR]: compares the PNGs two builds wrote (editor
screenshots, renders) file by file: byte-identical, or how many pixels differ and by how much at most
per channel, and where. With --diff-dir it writes, for each differing file, a picture of the
differences (black where equal, the difference magnified 32 times elsewhere). Plain Python: reads
8-bit RGB and RGBA PNGs without interlacing, as JUCE writes them."""

import argparse
import os
import struct
import sys
import zlib


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()

    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG")

    pos, idat, width, height, channels = 8, b"", 0, 0, 0

    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length

        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            channels = {2: 3, 6: 4}.get(colour, 0)

            if depth != 8 or channels == 0 or interlace != 0:
                raise ValueError(f"{path}: only 8-bit RGB or RGBA without interlacing")
        elif kind == b"IDAT":
            idat += body

    raw = zlib.decompress(idat)
    stride = width * channels
    pixels = bytearray(height * stride)
    previous = bytearray(stride)

    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])

        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = previous[i]
            c = previous[i - channels] if i >= channels else 0

            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + ((a + b) >> 1)) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255

        pixels[y * stride:(y + 1) * stride] = line
        previous = line

    return width, height, channels, pixels


def write_png(path, width, height, rgb):
    rows = b"".join(b"\x00" + bytes(rgb[y * width * 3:(y + 1) * width * 3]) for y in range(height))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xffffffff)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(rows, 6)) + chunk(b"IEND", b""))


def compare(old_path, new_path, diff_path):
    w1, h1, c1, p1 = read_png(old_path)
    w2, h2, c2, p2 = read_png(new_path)

    if (w1, h1, c1) != (w2, h2, c2):
        return f"size or format differs: {w1}x{h1}x{c1} against {w2}x{h2}x{c2}"

    differing, largest, box = 0, 0, None
    picture = bytearray(w1 * h1 * 3) if diff_path else None

    for y in range(h1):
        for x in range(w1):
            i = (y * w1 + x) * c1
            d = max(abs(p1[i + k] - p2[i + k]) for k in range(c1))

            if d:
                differing += 1
                largest = max(largest, d)
                box = (min(box[0], x), min(box[1], y), max(box[2], x), max(box[3], y)) if box else (x, y, x, y)

                if picture is not None:
                    for k in range(3):
                        picture[(y * w1 + x) * 3 + k] = min(255, 32 * abs(p1[i + k] - p2[i + k]))

    if picture is not None and differing:
        write_png(diff_path, w1, h1, picture)

    where = f", within x {box[0]}..{box[2]}, y {box[1]}..{box[3]}" if box else ""
    return f"{differing} of {w1 * h1} pixels differ, by at most {largest} per channel{where}"


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("old")
    parser.add_argument("new")
    parser.add_argument("--diff-dir")
    args = parser.parse_args()

    names = sorted(os.path.relpath(os.path.join(d, f), args.old)
                   for d, _, files in os.walk(args.old) for f in files if f.endswith(".png"))
    identical = 0

    for name in names:
        old_path, new_path = os.path.join(args.old, name), os.path.join(args.new, name)

        if not os.path.exists(new_path):
            print(f"{name}: missing in {args.new}")
            continue

        with open(old_path, "rb") as a, open(new_path, "rb") as b:
            if a.read() == b.read():
                identical += 1
                continue

        diff_path = None

        if args.diff_dir:
            diff_path = os.path.join(args.diff_dir, name.replace(os.sep, "_"))
            os.makedirs(args.diff_dir, exist_ok=True)

        print(f"{name}: {compare(old_path, new_path, diff_path)}")

    print(f"{identical} of {len(names)} files byte-identical")
    return 0


if __name__ == "__main__":
    sys.exit(main())
