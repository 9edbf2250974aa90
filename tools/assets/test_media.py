#!/usr/bin/env python3
"""The PNG reading the legibility check stands on: `python3 tools/assets/test_media.py`.

Small pictures are written here with every row filter and every palette depth, the layouts
pngquant and rsvg-convert write, and must read back as the pixels they were made from.
"""

import struct
import unittest
import zlib

import legibility
import media


def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))


def png(width, height, colour, depth, rows, palette=b"", alpha=b""):
    """rows: (filter type, filtered row bytes)."""
    data = b"".join(bytes([kind]) + line for kind, line in rows)
    parts = [chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, depth, colour, 0, 0, 0))]
    if palette:
        parts.append(chunk(b"PLTE", palette))
    if alpha:
        parts.append(chunk(b"tRNS", alpha))
    parts += [chunk(b"IDAT", zlib.compress(data)), chunk(b"IEND", b"")]
    return media.PNG_SIGNATURE + b"".join(parts)


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    return a if pa <= pb and pa <= pc else b if pb <= pc else c


def filtered(kind, line, previous, step):
    """The encoder's side of one PNG row filter."""
    out = bytearray()
    for i, value in enumerate(line):
        left = line[i - step] if i >= step else 0
        up = previous[i]
        corner = previous[i - step] if i >= step else 0
        guess = (0, left, up, (left + up) >> 1, paeth(left, up, corner))[kind]
        out.append((value - guess) & 255)
    return bytes(out)


class PngRgbaTest(unittest.TestCase):
    def test_every_row_filter_reads_back(self):
        pixels = [[(10 * x + y, 200 - 7 * x, 3 * y * y % 256, (40 * x + 90 * y) % 256)
                   for x in range(5)] for y in range(5)]
        rows, previous = [], bytes(20)
        for kind, row in enumerate(pixels):
            line = bytes(v for px in row for v in px)
            rows.append((kind, filtered(kind, line, previous, 4)))
            previous = line
        self.assertEqual(media.png_rgba(png(5, 5, 6, 8, rows))[2], pixels)

    def test_rgb_reads_as_opaque(self):
        rows = [(0, bytes([1, 2, 3, 4, 5, 6]))]
        self.assertEqual(media.png_rgba(png(2, 1, 2, 8, rows))[2],
                         [[(1, 2, 3, 255), (4, 5, 6, 255)]])

    def test_palette_of_every_depth_with_partial_transparency(self):
        palette = bytes([255, 0, 0, 0, 255, 0, 0, 0, 255])
        for depth, packed in ((1, [0b10100000]), (2, [0b01100010]), (4, [0x01, 0x20]),
                              (8, [0, 1, 2, 1])):
            with self.subTest(depth=depth):
                indices = {1: [1, 0, 1], 2: [1, 2, 0, 2], 4: [0, 1, 2], 8: [0, 1, 2, 1]}[depth]
                width = len(indices)
                data = png(width, 1, 3, depth, [(0, bytes(packed))], palette, bytes([128, 0]))
                expected = [(*palette[3 * i:3 * i + 3], (128, 0, 255)[i]) for i in indices]
                self.assertEqual(media.png_rgba(data)[2], [expected])

    def test_index_past_the_palette_is_refused(self):
        data = png(1, 1, 3, 8, [(0, bytes([5]))], bytes(6))
        with self.assertRaises(media.MediaError):
            media.png_rgba(data)

    def test_sixteen_bit_is_refused_not_misread(self):
        data = png(1, 1, 6, 16, [(0, bytes(8))])
        with self.assertRaises(media.MediaError):
            media.png_rgba(data)


class LegibilityTest(unittest.TestCase):
    def test_an_orange_and_an_olive_of_one_lightness_merge_for_red_green_dichromats(self):
        seers = {name: legibility.Seer(m) for name, m in legibility.VISIONS.items()}
        red, green = (200, 110, 40), (120, 140, 40)
        differences = {name: sum((a - b) ** 2 for a, b in zip(s.lab(red), s.lab(green))) ** 0.5
                       for name, s in seers.items()}
        for vision in ("full colour vision", "tritanopia"):
            self.assertGreater(differences[vision], 40)
        for vision in ("protanopia", "deuteranopia"):
            self.assertLess(differences[vision], 10)

    def test_shrinking_averages_over_the_backdrop(self):
        # Half of a 5 x 5 white square covers each pixel of its 2 x 2 shrink only in part.
        rows = [[(255, 255, 255, 255 if x < 2 else 0) for x in range(5)] for _ in range(5)]
        small = legibility.shrink(5, 5, rows, 0.4)
        self.assertAlmostEqual(small[0][0][3], 0.8)
        self.assertAlmostEqual(small[0][1][3], 0.0)
        self.assertEqual(small[0][1][:3], legibility.BACKDROP)


if __name__ == "__main__":
    unittest.main()
