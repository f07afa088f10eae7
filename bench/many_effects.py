#!/usr/bin/env python3
"""A home whose sequence lists many effects, each with a frame file of its own.

    bench/many_effects.py DIR N

Writes DIR/tovik.ini ([Tovik] Current=many), DIR/Tovik/many.seq ([Index] with
Speed=30, Items=N and 01= to N= naming [E1] to [EN]; each section
Effect=Spin|2|4, Items=1, 01=f\\fK.bmp) and DIR/Tovik/f/fK.bmp: N distinct
1-bit OS/2 bitmaps of 96x192 (2,336 bytes), black but for a block in the
middle that spells K in bits, inside the margin a step of 4 needs. Every
file's time is set an hour back, as an installed sequence's are. Items= is
written as given, also past 16 bits (the saver reads it narrowed).
"""
import os
import struct
import sys
import time

WIDTH, HEIGHT = 96, 192
ROW_BYTES = (WIDTH + 31) // 32 * 4


def frame(k):
    """A bottom-up 1-bit OS/2 bitmap (BITMAPCOREHEADER, 2-entry table)."""
    rows = []
    for y in range(HEIGHT):
        row = bytearray(ROW_BYTES)
        if 48 <= y < 144:
            # Columns 24..71 lit in bytes 3..8; byte 3 carries K's bits,
            # one of its 24 bits a band of 4 rows.
            bit = (k >> ((y - 48) // 4)) & 1
            for x in range(3, 9):
                row[x] = 0xFF if x != 3 or bit else 0x0F
        rows.append(bytes(row))
    table = bytes([0, 0, 0, 255, 255, 255])
    offset = 14 + 12 + len(table)
    pixels = b"".join(rows)
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    core = struct.pack("<IHHHH", 12, WIDTH, HEIGHT, 1, 1)
    return header + core + table + pixels


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: many_effects.py DIR N")
    home, count = sys.argv[1], int(sys.argv[2])
    folder = os.path.join(home, "Tovik")
    os.makedirs(os.path.join(folder, "f"), exist_ok=True)
    lines = ["[Index]", "Speed=30", "Items=%d" % count]
    lines += ["%02d=E%d" % (k, k) for k in range(1, count + 1)]
    for k in range(1, count + 1):
        lines += ["[E%d]" % k, "Effect=Spin|2|4", "Items=1", "01=f\\f%d.bmp" % k]
    past = time.time() - 3600
    paths = []
    for k in range(1, count + 1):
        path = os.path.join(folder, "f", "f%d.bmp" % k)
        with open(path, "wb") as out:
            out.write(frame(k))
        paths.append(path)
    sequence = os.path.join(folder, "many.seq")
    with open(sequence, "w", newline="") as out:
        out.write("\r\n".join(lines) + "\r\n")
    settings = os.path.join(home, "tovik.ini")
    with open(settings, "w", newline="") as out:
        out.write("[Tovik]\r\nCurrent=many\r\n")
    for path in paths + [sequence, settings]:
        os.utime(path, (past, past))


if __name__ == "__main__":
    main()
