#!/usr/bin/env python3
"""Writes the palette icons as 24 x 24, 16-colour (4 bits a pixel) BMP files.

The pictures are the ASCII maps below, one character a pixel; run this after
changing a map and commit the BMPs it writes.
"""
import struct
import sys
from pathlib import Path

# The 16 colours of the classic VGA palette, as (r, g, b).
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
# Map characters to palette indices: background, frame, lit, unlit.
KEYS = {'.': 0, '#': 8, 'L': 10, 'g': 2, 'W': 15}

SEVSEG = """
########################
#......................#
#..LLLLLL....gggggg....#
#.L.LLLL.L..g.gggg.L...#
#.LL....LL..gg....LL...#
#.LL....LL..gg....LL...#
#.LL....LL..gg....LL...#
#.LL....LL..gg....LL...#
#.L......L..g......L...#
#...LLLL......gggg.....#
#..LLLLLL....gggggg....#
#...LLLL......gggg.....#
#.L......L..g......L...#
#.LL....LL..gg....LL...#
#.LL....LL..gg....LL...#
#.LL....LL..gg....LL...#
#.LL....LL..gg....LL...#
#.L.LLLL.L..g.gggg.L...#
#..LLLLLL....gggggg....#
#......................#
#..................LL..#
#..................LL..#
#......................#
########################
"""

SEPARATOR = """
........########........
........#......#........
........#......#........
........#......#........
........#.LLLL.#........
........#.LLLL.#........
........#.LLLL.#........
........#.LLLL.#........
........#......#........
........#......#........
........#......#........
........#......#........
........#......#........
........#......#........
........#......#........
........#.LLLL.#........
........#.LLLL.#........
........#.LLLL.#........
........#.LLLL.#........
........#......#........
........#......#........
........#......#........
........#......#........
........########........
"""


def bmp(art: str) -> bytes:
    rows = [line for line in art.strip('\n').split('\n')]
    assert len(rows) == 24 and all(len(r) == 24 for r in rows), 'maps are 24 x 24'
    stride = 12  # 24 pixels at 4 bits, already a multiple of 4 bytes
    pixels = bytearray()
    for row in reversed(rows):  # BMP rows run bottom-up
        idx = [KEYS[c] for c in row]
        pixels += bytes((idx[i] << 4) | idx[i + 1] for i in range(0, 24, 2))
    palette = b''.join(struct.pack('<BBBB', b, g, r, 0) for (r, g, b) in PALETTE)
    offset = 14 + 40 + len(palette)
    header = struct.pack('<2sIHHI', b'BM', offset + len(pixels), 0, 0, offset)
    info = struct.pack('<IiiHHIIiiII', 40, 24, 24, 1, 4, 0, len(pixels), 2835, 2835, 16, 16)
    assert len(pixels) == stride * 24
    return header + info + palette + bytes(pixels)


def main() -> None:
    out = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).parent.parent / 'components' / 'icons')
    (out / 'TSEVSEG.bmp').write_bytes(bmp(SEVSEG))
    (out / 'TSEPARATOR.bmp').write_bytes(bmp(SEPARATOR))


if __name__ == '__main__':
    main()
