"""Writes the small GIF fixtures of the frame-disposal tests.

Three frames on a square logical screen:
  frame 0: the whole screen red, kept (disposal 1); in the "transparent"
           files its top quarter is the transparent index, in the "opaque"
           files the frame has no transparent index at all;
  frame 1: the left half green, with a transparent index (unused), and the
           disposal method of the file: 1 keep, 2 restore to background
           (transparent), 3 restore to previous (frame 0);
  frame 2: the bottom-right quarter blue, with a transparent index, kept.
The palette's entry 3 is white and is the transparent index where one is
given, so a decoder that shows it as a colour shows white.

Usage: make-disposal-gifs.py OUTDIR SIDE [SIDE ...]
Writes OUTDIR/{opaque,transparent}-d{1,2,3}-SIDE.gif.
"""
import os
import struct
import sys

PALETTE = [(255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 255, 255)]
RED, GREEN, BLUE, TRANSPARENT = 0, 1, 2, 3


def lzw(indices, min_code_size):
    clear = 1 << min_code_size
    end = clear + 1
    out = bytearray()
    bits = 0
    nbits = 0

    def emit(code, size):
        nonlocal bits, nbits
        bits |= code << nbits
        nbits += size
        while nbits >= 8:
            out.append(bits & 0xFF)
            bits >>= 8
            nbits -= 8

    table = {(i,): i for i in range(clear)}
    next_code = end + 1
    size = min_code_size + 1
    emit(clear, size)
    prefix = ()
    for px in indices:
        cand = prefix + (px,)
        if cand in table:
            prefix = cand
            continue
        emit(table[prefix], size)
        if next_code < 4096:
            table[cand] = next_code
            next_code += 1
            if next_code > (1 << size) and size < 12:
                size += 1
        else:
            emit(clear, size)
            table = {(i,): i for i in range(clear)}
            next_code = end + 1
            size = min_code_size + 1
        prefix = (px,)
    if prefix:
        emit(table[prefix], size)
    emit(end, size)
    if nbits:
        out.append(bits & 0xFF)
    return bytes(out)


def sub_blocks(data):
    out = bytearray()
    for i in range(0, len(data), 255):
        chunk = data[i:i + 255]
        out.append(len(chunk))
        out += chunk
    out.append(0)
    return bytes(out)


def frame(x, y, w, h, pixels, disposal, transparent):
    gce = struct.pack("<BBBBHBB", 0x21, 0xF9, 4,
                      (disposal << 2) | (1 if transparent else 0), 10,
                      TRANSPARENT if transparent else 0, 0)
    desc = struct.pack("<BHHHHB", 0x2C, x, y, w, h, 0)
    return gce + desc + bytes([2]) + sub_blocks(lzw(pixels, 2))


def gif(side, disposal, first_transparent):
    half = side // 2
    quarter = side // 4
    out = bytearray(b"GIF89a")
    out += struct.pack("<HHBBB", side, side, 0x80 | 0x01, 0, 0)  # 4 colours
    for c in PALETTE:
        out += bytes(c)
    f0 = [TRANSPARENT if first_transparent and y < quarter else RED
          for y in range(side) for _ in range(side)]
    out += frame(0, 0, side, side, f0, 1, first_transparent)
    out += frame(0, 0, half, side, [GREEN] * (half * side), disposal, True)
    rest = side - half
    out += frame(half, half, rest, rest, [BLUE] * (rest * rest), 1, True)
    out += b"\x3B"
    return bytes(out)


def main():
    outdir = sys.argv[1]
    os.makedirs(outdir, exist_ok=True)
    for side in (int(s) for s in sys.argv[2:]):
        for first in ("opaque", "transparent"):
            for disposal in (1, 2, 3):
                path = os.path.join(outdir, f"{first}-d{disposal}-{side}.gif")
                with open(path, "wb") as f:
                    f.write(gif(side, disposal, first == "transparent"))
                print(path)


if __name__ == "__main__":
    main()
