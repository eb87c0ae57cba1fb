"""Tiny image writers for the cross-checks: a GIF (read by our encoder
through Qt) and a two-colour BMP (read by the gammu command line) of the same
pixels. Pixels are rows of palette indexes."""
import struct


def write_gif(path, rows, palette, transparent=None):
    """palette: up to four (r, g, b); rows: lists of indexes into it."""
    height, width = len(rows), len(rows[0])
    palette = list(palette) + [(255, 255, 255)] * (4 - len(palette))
    out = bytearray(b"GIF89a")
    out += struct.pack("<HHBBB", width, height, 0x80 | 0x01, 0, 0)  # global table of 4
    for r, g, b in palette:
        out += bytes((r, g, b))
    if transparent is not None:
        out += bytes((0x21, 0xF9, 0x04, 0x01, 0, 0, transparent, 0))
    out += b"\x2C" + struct.pack("<HHHHB", 0, 0, width, height, 0)
    # LZW with code size 2: a clear code before every two pixels keeps every
    # code three bits wide, which any decoder reads.
    clear, end = 4, 5
    codes = []
    pixels = [p for row in rows for p in row]
    for i in range(0, len(pixels), 2):
        codes.append(clear)
        codes.extend(pixels[i:i + 2])
    codes.append(end)
    data, acc, bits = bytearray(), 0, 0
    for code in codes:
        acc |= code << bits
        bits += 3
        while bits >= 8:
            data.append(acc & 0xFF)
            acc >>= 8
            bits -= 8
    if bits:
        data.append(acc & 0xFF)
    out.append(2)
    for i in range(0, len(data), 255):
        block = data[i:i + 255]
        out.append(len(block))
        out += block
    out += b"\x00\x3B"
    with open(path, "wb") as f:
        f.write(out)


def write_bmp(path, black):
    """A 1-bit BMP; black: rows of booleans (True is black)."""
    height, width = len(black), len(black[0])
    stride = ((width + 31) // 32) * 4
    image = bytearray()
    for row in reversed(black):  # bottom-up
        line = bytearray(stride)
        for x, ink in enumerate(row):
            if not ink:  # palette index 1 is white
                line[x // 8] |= 0x80 >> (x % 8)
        image += line
    palette = bytes((0, 0, 0, 0, 255, 255, 255, 0))
    offset = 14 + 40 + len(palette)
    header = b"BM" + struct.pack("<IHHI", offset + len(image), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 1, 0, len(image), 2835, 2835, 2, 2)
    with open(path, "wb") as f:
        f.write(header + info + palette + image)
