#!/usr/bin/python3
"""Checks a PNG file's structure and its compressed stream as a strict reader
does, without any image library: the signature, every chunk's CRC, the header,
IDAT chunks in one run, a zlib stream that ends exactly where the image data
ends (its Adler-32 sum checked) and holds one filter byte (0 to 4) and the
pixels of each row. Prints "WIDTH HEIGHT COLOUR_TYPE" and exits 0, or prints
the fault on standard error and exits 1. Usage: png-stream.py FILE"""
import struct
import sys
import zlib


def fail(reason):
    print(reason, file=sys.stderr)
    sys.exit(1)


def main(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        fail("no PNG signature")
    pos = 8
    chunks = []
    while pos < len(data):
        if pos + 12 > len(data):
            fail("truncated chunk at %d" % pos)
        (length,) = struct.unpack(">I", data[pos:pos + 4])
        kind = data[pos + 4:pos + 8]
        body = data[pos + 8:pos + 8 + length]
        (crc,) = struct.unpack(">I", data[pos + 8 + length:pos + 12 + length])
        if len(body) != length or zlib.crc32(kind + body) != crc:
            fail("bad CRC in %r chunk at %d" % (kind, pos))
        chunks.append((kind, body))
        pos += 12 + length
    kinds = [kind for kind, _ in chunks]
    if not kinds or kinds[0] != b"IHDR" or kinds[-1] != b"IEND":
        fail("chunks out of order: %r" % kinds)
    idat = [i for i, kind in enumerate(kinds) if kind == b"IDAT"]
    if not idat or idat != list(range(idat[0], idat[-1] + 1)):
        fail("IDAT chunks missing or not in one run")
    width, height, depth, colour, method, filters, interlace = struct.unpack(">IIBBBBB", chunks[0][1])
    if depth != 8 or colour not in (2, 6) or method or filters or interlace:
        fail("unexpected header %r" % (chunks[0][1],))
    stream = zlib.decompressobj()
    raw = stream.decompress(b"".join(chunks[i][1] for i in idat))
    if not stream.eof:
        fail("the zlib stream does not end")
    if stream.unused_data:
        fail("%d bytes after the zlib stream" % len(stream.unused_data))
    row = 1 + width * (3 if colour == 2 else 4)
    if len(raw) != row * height:
        fail("%d bytes of image data, expected %d" % (len(raw), row * height))
    for y in range(height):
        if raw[y * row] > 4:
            fail("row %d has filter %d" % (y, raw[y * row]))
    print(width, height, colour)


try:
    main(sys.argv[1])
except zlib.error as error:
    fail("zlib: %s" % error)
