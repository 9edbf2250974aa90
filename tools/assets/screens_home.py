"""The home menu's pictures: logo, best pad, sound switch, mode bubbles and their labels.

The bubbles are 400 x 400 (one player) and 300 x 300 (two to four players) because their
entrance grows them about their centre only at those sizes. The round bubble inside is smaller
than its picture: the big bubble's centre rests 168 points under the best pad's, so its rim
(radius 122) stays 6 points under the 80-high pad. The small bubbles (radius 100) stay apart
from each other and from their neighbours' labels; each label's ribbon starts at its bubble's
middle and pokes only a little past the rim. The rest of each picture is transparent.
"""

import math

from svgkit import tag
from ui import CORAL, GOLD, NAVY, TEAL, TITLE_FONT, bubble_dots, document, round_button, text

BEST_PAD = (590, 80)
# The bubble's radius, to the outer edge of its rim, as a fraction of half the picture.
BUBBLE_RADIUS = {1: 0.61, 2: 0.6667, 3: 0.6667, 4: 0.6667}
BUBBLE_RIM = 4
LABEL = (230, 84)
# Where the ribbon ends within the label picture, and the size of its words: the one-player
# label is drawn at full size, the others at 0.8.
RIBBON = {1: (160, 28), 2: (146, 26), 3: (146, 26), 4: (146, 26)}
MODE_COLOURS = {1: ("#ffb347", "#f07a1a"), 2: ("#7be08f", "#2a9a4a"),
                3: ("#8fc8ff", "#2f6fd6"), 4: ("#ff9ad0", "#d9488a")}
# (x, y, size) of each icon as fractions of the bubble picture.
# Every icon stays inside its bubble and above its own label.
ICON_PLACES = {1: [(0.5, 0.37, 0.34)],
               2: [(0.37, 0.4, 0.3), (0.63, 0.4, 0.3)],
               3: [(0.36, 0.44, 0.22), (0.5, 0.31, 0.22), (0.64, 0.44, 0.22)],
               4: [(0.41, 0.33, 0.21), (0.59, 0.33, 0.21), (0.3, 0.49, 0.21), (0.7, 0.49, 0.21)]}
MODE_FISH = {1: ["salmon1.png"], 2: ["circlefish2.png", "circlefish5.png"],
             3: ["starfish3.png", "starfish4.png", "starfish6.png"],
             4: ["jellyfish1.png", "crab2.png", "seaturtle.png", "octopus1.png"]}


def best_pad():
    """Two number slots near the top edge (the game draws the digits at half size, 18 x 20, with
    their centres 55 above the pad's lower edge: the last stage right-aligned at 182, the best at
    440), each just big enough for three digits, with its name under it."""
    w, h = BEST_PAD

    def draw(svg):
        fill = svg.linear([(0, "#fffdf5", 1), (1, "#ffe3a6", 1)])
        top = h - 55
        slots = [(182 - 40 - 17, 182 + 17, "LAST"), (440 - 40 - 17, 440 + 17, "BEST")]
        middle = (slots[0][1] + slots[1][0]) / 2
        left, right = slots[0][0] - 40, slots[1][1] + 40
        parts = [tag("rect", x=left, y=3, width=right - left, height=h - 6, rx=(h - 6) / 2,
                     fill=fill, stroke=TEAL, stroke_width=5)]
        for start, end, name in slots:
            parts.append(tag("rect", x=start, y=top - 15, width=end - start, height=30, rx=10,
                             fill=TEAL, fill_opacity="0.2"))
            parts.append(text(name, (start + end) / 2, h - 9, 21, TEAL))
        parts.append(tag("g", star(0, 0), transform=f"translate({middle} {h / 2})"))
        return "".join(parts)
    return document(w, h, draw)


def star(cx, cy):
    points = []
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5
        r = 22 if i % 2 == 0 else 10
        points.append(f"{cx + r * math.cos(a):.1f},{cy + r * math.sin(a):.1f}")
    return tag("polygon", points=" ".join(points), fill=GOLD, stroke=TEAL, stroke_width=4,
               stroke_linejoin="round")


def logo():
    def draw(svg):
        gold = svg.linear([(0, "#fff5a8", 1), (0.55, GOLD, 1), (1, "#ff9420", 1)])
        wave = ("M30,222 C90,196 150,246 210,222 C270,198 330,246 390,222 C450,198 510,246 "
                "610,218")
        return (tag("path", d=wave, fill="none", stroke="#ffffff", stroke_width=14,
                    stroke_linecap="round", stroke_opacity="0.9")
                + tag("path", d=wave, fill="none", stroke=TEAL, stroke_width=6,
                      stroke_linecap="round")
                + text("TidePool", 320, 112, 118, gold, NAVY, 16, font=TITLE_FONT)
                + text("Pair", 420, 196, 96, gold, NAVY, 14, font=TITLE_FONT)
                + text("find the twin!", 190, 182, 34, "#ffffff", NAVY, 7)
                + bubble_dots([(560, 40, 12), (590, 76, 7), (40, 60, 9), (66, 30, 5)]))
    return document(640, 260, draw)


def sound_switch(on):
    def draw(svg):
        speaker = "M30,42 L44,42 L60,28 L60,72 L44,58 L30,58 Z"
        parts = round_button(svg, 50, 50, 46, "#8fd8ff", "#2a7fc0") + tag(
            "path", d=speaker, fill="#ffffff", stroke=NAVY, stroke_width=4,
            stroke_linejoin="round")
        if on:
            for r in (10, 20):
                parts += tag("path", d=f"M{62 + r * 0.3},{50 - r} A{r},{r} 0 0,1 "
                                       f"{62 + r * 0.3},{50 + r}", fill="none",
                             stroke="#ffffff", stroke_width=5, stroke_linecap="round")
        else:
            parts += tag("path", d="M66,38 L84,62 M84,38 L66,62", stroke=CORAL,
                         stroke_width=7, stroke_linecap="round")
        return parts
    return document(100, 100, draw)


def mode_bubble(mode, art):
    size = 400 if mode == 1 else 300
    c = size / 2
    r = c * BUBBLE_RADIUS[mode] - BUBBLE_RIM / 2

    def draw(svg):
        body = svg.radial([(0, "#ffffff", 0.05), (0.7, "#bfefff", 0.25), (0.93, "#ffffff", 0.6),
                           (1, "#ffffff", 0.9)], cx=0.5, cy=0.5, r=0.5)
        icons = fish_icons(mode, size, art)
        return (tag("circle", cx=c, cy=c, r=r, fill=body, stroke="#ffffff",
                    stroke_width=BUBBLE_RIM)
                + icons
                + tag("ellipse", cx=c - r * 0.42, cy=c - r * 0.55, rx=r * 0.3, ry=r * 0.13,
                      fill="#ffffff", fill_opacity="0.7", transform=f"rotate(-35 "
                                                                    f"{c - r * 0.42} "
                                                                    f"{c - r * 0.55})")
                + tag("circle", cx=c + r * 0.62, cy=c + r * 0.5, r=r * 0.05, fill="#ffffff",
                      fill_opacity="0.8"))
    return document(size, size, draw)


def fish_icons(mode, size, art):
    """The mode's creatures above and left of the middle, where the label does not hang."""
    parts = []
    for name, (fx, fy, fs) in zip(MODE_FISH[mode], ICON_PLACES[mode]):
        icon = size * fs
        parts.append(tag("image", x=size * fx - icon / 2, y=size * fy - icon / 2, width=icon,
                         height=icon, href=art(name)))
    return "".join(parts)


def mode_label(mode):
    w, h = LABEL
    light, dark = MODE_COLOURS[mode]
    words = "1 PLAYER" if mode == 1 else f"{mode} PLAYERS"
    end, size = RIBBON[mode]

    def draw(svg):
        fill = svg.linear([(0, light, 1), (1, dark, 1)])
        return (tag("path", d=f"M8,10 L{end - 4},10 L{end - 20},{h / 2} L{end - 4},{h - 10} "
                              f"L8,{h - 10} Z", fill=fill, stroke=NAVY, stroke_width=6,
                    stroke_linejoin="round")
                + text(words, (end - 16) / 2 + 4, h / 2 + size * 0.36, size, "#ffffff", NAVY, 6))
    return document(w, h, draw)

