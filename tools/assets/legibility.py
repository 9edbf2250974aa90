#!/usr/bin/env python3
"""Can every player tell the variants of a kind apart? `python3 tools/assets/legibility.py res`

A board drawn from one pattern list can hold variants of one kind that differ only in colour;
one drawn from a colour list, variants that differ only in pattern. Both are compared as the
game shows them at its smallest scale (40 % of the picture): the mean CIELAB difference over
the pixels where either creature is drawn. Colour pairs are compared as players with each of
the three dichromacies see them (Machado, Oliveira and Fernandes 2009, severity 1.0), pattern
pairs with full colour vision. Standard library only.
"""

import itertools
import math
import os
import sys

import catalogue
import media

SMALLEST_SCALE = 0.4
COLOUR_GOAL = 20.0
PATTERN_GOAL = 12.0
# The sea behind the creatures, where one of a pair is drawn and the other is not.
BACKDROP = (58, 143, 191)
# Applied to linear RGB.
VISIONS = {
    "full colour vision": ((1, 0, 0), (0, 1, 0), (0, 0, 1)),
    "protanopia": ((0.152286, 1.052583, -0.204868), (0.114503, 0.786281, 0.099216),
                   (-0.003882, -0.048116, 1.051998)),
    "deuteranopia": ((0.367322, 0.860646, -0.227968), (0.280085, 0.672501, 0.047413),
                     (-0.011820, 0.042940, 0.968881)),
    "tritanopia": ((1.255528, -0.076749, -0.178779), (-0.078411, 0.930809, 0.147602),
                   (0.004733, 0.691367, 0.303900)),
}
DICHROMACIES = ("protanopia", "deuteranopia", "tritanopia")


def linear(channel):
    c = channel / 255
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


def lab_of_linear(r, g, b):
    x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047
    y = 0.2126 * r + 0.7152 * g + 0.0722 * b
    z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883

    def f(t):
        return t ** (1 / 3) if t > 216 / 24389 else (24389 / 27 * t + 16) / 116
    fx, fy, fz = f(x), f(y), f(z)
    return 116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)


class Seer:
    """Lab values of sRGB colours as seen with one kind of colour vision, remembered."""

    def __init__(self, matrix):
        self.matrix = matrix
        self.known = {}

    def lab(self, rgb):
        found = self.known.get(rgb)
        if found is None:
            lin = [linear(c) for c in rgb]
            seen = [min(1.0, max(0.0, sum(m * c for m, c in zip(row, lin))))
                    for row in self.matrix]
            found = self.known[rgb] = lab_of_linear(*seen)
        return found


def box_weights(size, scaled):
    """For each of `scaled` output pixels, the (input index, weight) pairs it averages."""
    step = size / scaled
    result = []
    for i in range(scaled):
        lo, hi = i * step, (i + 1) * step
        taps = [(j, min(hi, j + 1) - max(lo, j)) for j in range(int(lo), min(size, math.ceil(hi)))]
        result.append([(j, w / step) for j, w in taps if w > 1e-9])
    return result


def shrink(width, height, rows, scale):
    """The picture averaged down to `scale`, as rows of (r, g, b, coverage) over the backdrop."""
    sw, sh = round(width * scale), round(height * scale)
    across, down = box_weights(width, sw), box_weights(height, sh)
    narrow = []
    for row in rows:
        premultiplied = [(r * a, g * a, b * a, a) for r, g, b, a in row]
        narrow.append([tuple(sum(premultiplied[j][k] * w for j, w in taps) for k in range(4))
                       for taps in across])
    result = []
    for taps in down:
        line = []
        for x in range(sw):
            r, g, b, a = (sum(narrow[j][x][k] * w for j, w in taps) for k in range(4))
            cover = a / 255
            line.append((round(r / 255 + BACKDROP[0] * (1 - cover)),
                         round(g / 255 + BACKDROP[1] * (1 - cover)),
                         round(b / 255 + BACKDROP[2] * (1 - cover)), cover))
        result.append(line)
    return result


def mean_difference(seer, small_a, small_b):
    total, count = 0.0, 0
    for row_a, row_b in zip(small_a, small_b):
        for pa, pb in zip(row_a, row_b):
            if pa[3] < 0.5 and pb[3] < 0.5:
                continue
            la, lb = seer.lab(pa[:3]), seer.lab(pb[:3])
            total += math.dist(la, lb)
            count += 1
    return total / count if count else 0.0


def variant_pairs():
    """(kind of pair, a, b): same kind and pattern in two colours, or same kind and colour in
    two patterns."""
    pairs = []
    for a, b in itertools.combinations(catalogue.creatures(), 2):
        if a.kind != b.kind:
            continue
        if a.pattern == b.pattern:
            pairs.append(("colour", a, b))
        elif a.colour == b.colour:
            pairs.append(("pattern", a, b))
    return pairs


def measure(picture_path):
    """Every variant pair with its worst vision and difference, worst first by its margin."""
    seers = {name: Seer(matrix) for name, matrix in VISIONS.items()}
    shrunk = {}

    def small(creature):
        if creature.name not in shrunk:
            with open(picture_path(creature.name), "rb") as f:
                shrunk[creature.name] = shrink(*media.png_rgba(f.read()), SMALLEST_SCALE)
        return shrunk[creature.name]

    results = []
    for what, a, b in variant_pairs():
        visions = DICHROMACIES if what == "colour" else ("full colour vision",)
        goal = COLOUR_GOAL if what == "colour" else PATTERN_GOAL
        worst = min((mean_difference(seers[v], small(a), small(b)), v) for v in visions)
        results.append((worst[0] - goal, what, a.name, b.name, worst[1], worst[0], goal))
    return sorted(results)


def problems(picture_path):
    """One line per pair below its goal; an empty list when every pair holds."""
    return [f"{a} and {b} differ by {diff:.1f} under {vision}, the goal is {goal:.0f}"
            for margin, what, a, b, vision, diff, goal in measure(picture_path) if margin < 0]


def main(argv):
    if len(argv) != 2:
        sys.exit("usage: legibility.py <res folder>")
    res = argv[1]
    results = measure(lambda name: os.path.join(res, catalogue.folder_of(name), name))
    for what in ("colour", "pattern"):
        shown = [r for r in results if r[1] == what][:8]
        print(f"worst {what} pairs:")
        for margin, _, a, b, vision, diff, goal in shown:
            print(f"  {a:18} {b:18} {diff:5.1f}  ({vision}, goal {goal:.0f})")
    return 1 if any(r[0] < 0 for r in results) else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
