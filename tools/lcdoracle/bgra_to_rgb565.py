"""BGRA frames on stdin -> RGB565 little-endian over black, qCompress'd on stdout."""
import struct
import sys
import zlib

data = sys.stdin.buffer.read()
out = bytearray(len(data) // 2)
j = 0
for i in range(0, len(data), 4):
    b, g, r, a = data[i], data[i + 1], data[i + 2], data[i + 3]
    # source over black: the premultiplied colour (GIF alpha is 0 or 255)
    if a != 255:
        r = (r * a + 127) // 255
        g = (g * a + 127) // 255
        b = (b * a + 127) // 255
    v = (r & 0xF8) << 8 | (g & 0xFC) << 3 | b >> 3
    out[j] = v & 0xFF
    out[j + 1] = v >> 8
    j += 2
sys.stdout.buffer.write(struct.pack(">I", len(out)) + zlib.compress(bytes(out), 9))
