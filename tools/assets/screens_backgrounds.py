"""Full-screen backgrounds. The game stretches them to the screen height only (by H / 1280:
0.83 at 3:4, 1.11 at 9:16, 1.39 at 20:9, 1.46 at 9:21), so they hold nothing whose shape
the eye checks: no round bubbles (the home menu's rising bubbles are particles, drawn round),
only gradients, upright rays and weed, level bands of sand and surface, and shapes that read as
well a quarter taller or shorter. Those shapes are drawn squashed by 1 / 1.11, so they have
their true proportions on a 9:16 phone, the middle of that range.
The splash is drawn unscaled and centred, so it is as tall as the tallest screen."""

import math

from rng import Rng
from svgkit import tag
from ui import NAVY, TITLE_FONT, document, text

WIDTH = 800
HEIGHT = 1280
SPLASH_HEIGHT = 1867
# The vertical stretch at which the backgrounds' shapes have their drawn proportions (9:16).
TRUE_STRETCH = (800 * 16 / 9) / HEIGHT
# The one-player sea from its top to its bottom: the warning flash is seen over it.
SINGLE_WATER = ("#c4f4f4", "#6cc3d9")


def upright(element, x, y):
    """The element squashed about (x, y) so that the game's stretch gives its true shape back on
    a 9:16 screen."""
    k = 1 / TRUE_STRETCH
    return tag("g", element, transform=f"translate(0 {y * (1 - k):.2f}) scale(1 {k:.4f})")


def sun_rays(svg, w, h, seed):
    rng = Rng(seed)
    light = svg.linear([(0, "#ffffff", 1), (1, "#ffffff", 0)])
    rays = []
    for _ in range(7):
        x = rng.uniform(40, w - 40)
        spread = rng.uniform(50, 120)
        lean = rng.uniform(-160, 160)
        rays.append(tag("path", d=f"M{x - 20:.0f},0 L{x + 20:.0f},0 L{x + lean + spread:.0f},"
                                  f"{h * 0.75:.0f} L{x + lean - spread:.0f},{h * 0.75:.0f} Z",
                        fill=light, fill_opacity=f"{rng.uniform(0.08, 0.16):.3f}"))
    return "".join(rays)


def floating_bubbles(w, top, bottom, count, seed):
    rng = Rng(seed)
    shapes = []
    for _ in range(count):
        r = rng.uniform(3, 11)
        shapes.append(tag("circle", cx=f"{rng.uniform(10, w - 10):.0f}",
                          cy=f"{rng.uniform(top, bottom):.0f}", r=f"{r:.1f}", fill="#ffffff",
                          fill_opacity="0.12", stroke="#ffffff", stroke_opacity="0.35",
                          stroke_width=2))
    return "".join(shapes)


def seabed(svg, w, h, seed, height=170):
    sand = svg.linear([(0, "#f1d79c", 1), (1, "#caa15c", 1)])
    rng = Rng(seed)
    top = h - height
    d = f"M0,{top + 30} "
    for x in range(0, w + 1, 100):
        crest, end = top + rng.uniform(-10, 40), top + rng.uniform(10, 40)
        d += f"Q{x + 50},{crest:.0f} {x + 100},{end:.0f} "
    d += f"L{w},{h} L0,{h} Z"
    specks = "".join(tag("circle", cx=f"{rng.uniform(0, w):.0f}",
                         cy=f"{rng.uniform(top + 50, h):.0f}", r=f"{rng.uniform(1.5, 4):.1f}",
                         fill="#a67c3c", fill_opacity="0.35") for _ in range(90))
    return tag("path", d=d, fill=sand) + specks


def weed(x, base, height, colour, sway):
    d = (f"M{x - 10},{base} C{x - 30 + sway},{base - height * 0.35} {x + 30 + sway},"
         f"{base - height * 0.65} {x + sway},{base - height} C{x + 40 + sway},"
         f"{base - height * 0.6} {x + sway},{base - height * 0.3} {x + 12},{base} Z")
    return tag("path", d=d, fill=colour, fill_opacity="0.85")


def coral(x, base, scale, colour):
    branches = []
    for angle, length in ((-40, 70), (-12, 100), (18, 86), (44, 60)):
        a = math.radians(angle - 90)
        ex, ey = x + math.cos(a) * length * scale, base + math.sin(a) * length * scale
        branches.append(f"M{x},{base} Q{x + (ex - x) * 0.3:.0f},{base + (ey - base) * 0.7:.0f} "
                        f"{ex:.0f},{ey:.0f}")
    return tag("path", d=" ".join(branches), fill="none", stroke=colour,
               stroke_width=18 * scale, stroke_linecap="round")


def water(svg, w, h, top, bottom):
    return tag("rect", x=0, y=0, width=w, height=h,
               fill=svg.linear([(0, top, 1), (1, bottom, 1)]))


def home_background():
    """The pool from the side. Tall screens show the top of the picture above the logo: the
    sunlit surface and, lower, a ray gliding over a shoal; a 3:4 tablet shows little more than
    the surface there."""
    w, h = WIDTH, HEIGHT

    def draw(svg):
        return (water(svg, w, h, "#7fe0f0", "#1a6fa8")
                + surface(svg, w, 0)
                + sun_rays(svg, w, h, 11)
                + upright(manta(560, 150, 230), 560, 150)
                + upright(shoal(Rng(14), 90, 300, 28), 240, 300)
                + upright(shoal(Rng(15), 520, 400, 14), 600, 400)
                + tag("ellipse", cx=140, cy=h - 170, rx=170, ry=70, fill="#2f7f9a",
                      fill_opacity="0.5")
                + tag("ellipse", cx=690, cy=h - 180, rx=190, ry=80, fill="#2f7f9a",
                      fill_opacity="0.5")
                + seabed(svg, w, h, 13)
                + upright(coral(90, h - 120, 1.0, "#ff7f7f") + coral(720, h - 110, 1.2, "#ff9a4d")
                          + coral(620, h - 90, 0.7, "#ff6fae"), 0, h - 100)
                + weed(200, h - 100, 200, "#3aa85a", 20) + weed(230, h - 95, 150, "#2f8f4c", -10)
                + weed(520, h - 110, 230, "#3aa85a", -24) + weed(560, h - 100, 160, "#4cbf6a", 12))
    return document(w, h, draw)


def surface(svg, w, top):
    """The water's surface seen from below: a bright band with a wavy lower edge and glints."""
    glow = svg.linear([(0, "#ffffff", 0.75), (1, "#ffffff", 0)])
    d = f"M0,{top} L{w},{top} L{w},{top + 34} "
    for x in range(w, 0, -80):
        d += f"Q{x - 20},{top + 48} {x - 40},{top + 34} Q{x - 60},{top + 20} {x - 80},{top + 34} "
    d += "Z"
    glints = "".join(tag("path", d=f"M{x},{top + y} q14,-5 28,0", fill="none", stroke="#ffffff",
                         stroke_opacity="0.55", stroke_width=3, stroke_linecap="round")
                     for x, y in ((60, 60), (210, 74), (380, 58), (530, 70), (690, 62)))
    return tag("path", d=d, fill=glow) + glints


def manta(cx, cy, span):
    """A ray's silhouette, wings spread, gliding left; deep blue and faint, far off."""
    s = span / 2
    d = (f"M{cx - s * 0.55},{cy} C{cx - s * 0.3},{cy - s * 0.32} {cx + s * 0.1},{cy - s * 0.3} "
         f"{cx + s},{cy - s * 0.42} C{cx + s * 0.55},{cy - s * 0.05} {cx + s * 0.5},{cy + s * 0.1} "
         f"{cx + s * 0.3},{cy + s * 0.16} L{cx + s * 1.1},{cy + s * 0.3} L{cx + s * 0.25},"
         f"{cy + s * 0.24} C{cx - s * 0.1},{cy + s * 0.3} {cx - s * 0.4},{cy + s * 0.2} "
         f"{cx - s * 0.55},{cy} Z")
    return tag("path", d=d, fill="#1d6f9c", fill_opacity="0.28")


def shoal(rng, x, y, count):
    """Small fish silhouettes swimming together to the right."""
    fish = []
    for _ in range(count):
        fx, fy = x + rng.uniform(0, 260), y + rng.uniform(-60, 60)
        size = rng.uniform(12, 20)
        fish.append(tag("path", d=f"M{fx + size:.0f},{fy:.0f} C{fx + size * 0.4:.0f},"
                                  f"{fy - size * 0.5:.0f} {fx - size * 0.5:.0f},{fy - size * 0.45:.0f} "
                                  f"{fx - size * 0.8:.0f},{fy:.0f} L{fx - size * 1.3:.0f},"
                                  f"{fy - size * 0.4:.0f} L{fx - size * 1.2:.0f},{fy:.0f} "
                                  f"L{fx - size * 1.3:.0f},{fy + size * 0.4:.0f} L{fx - size * 0.8:.0f},"
                                  f"{fy:.0f} C{fx - size * 0.5:.0f},{fy + size * 0.45:.0f} "
                                  f"{fx + size * 0.4:.0f},{fy + size * 0.5:.0f} {fx + size:.0f},{fy:.0f} Z",
                        fill="#1d6f9c", fill_opacity=f"{rng.uniform(0.22, 0.34):.2f}"))
    return "".join(fish)


def single_background():
    """Side view of a tide pool: the one-player board is read from one side."""
    w, h = WIDTH, HEIGHT

    def draw(svg):
        return (water(svg, w, h, *SINGLE_WATER)
                + surface(svg, w, 0)
                + sun_rays(svg, w, h, 21)
                + seabed(svg, w, h, 23, height=110)
                + weed(40, h - 60, 180, "#3aa85a", 14) + weed(760, h - 60, 200, "#2f8f4c", -16)
                + upright(coral(130, h - 40, 0.7, "#ff8f8f") + coral(660, h - 40, 0.8, "#ffa95e"),
                          0, h - 40))
    return document(w, h, draw)


def shared_background():
    """The pool floor seen from above, so it looks the same from every side of the device: the
    net of light the rippling surface throws on it. Its cells are irregular, so they read as
    caustics at any stretch; drawn squashed, they are even on a 9:16 phone."""
    w, h = WIDTH, HEIGHT
    true_h = h * TRUE_STRETCH

    def draw(svg):
        floor = svg.radial([(0, "#b8eef0", 1), (0.6, "#86d3e3", 1), (1, "#5cb3d0", 1)],
                           cx=w / 2, cy=true_h / 2, r=math.hypot(w, true_h) / 2,
                           units="userSpaceOnUse")
        net = "".join(caustic_cell(cell, Rng(1000 + i))
                      for i, cell in enumerate(voronoi_cells(w, true_h, 110, Rng(31))))
        return upright(tag("rect", x=0, y=0, width=w, height=f"{true_h:.0f}", fill=floor)
                       + net, 0, 0)
    return document(w, h, draw)


def voronoi_cells(w, h, spacing, rng):
    """The cells of a jittered grid of seeds covering w x h and a margin round it, each a
    polygon of the points nearer its seed than any neighbour's."""
    cols, rows = int(w / spacing) + 3, int(h / spacing) + 3
    seeds = {(i, j): ((i - 1 + rng.uniform(0.15, 0.85)) * spacing,
                      (j - 1 + rng.uniform(0.15, 0.85)) * spacing)
             for i in range(cols) for j in range(rows)}
    cells = []
    for (i, j), (sx, sy) in seeds.items():
        cell = [(sx - 2 * spacing, sy - 2 * spacing), (sx + 2 * spacing, sy - 2 * spacing),
                (sx + 2 * spacing, sy + 2 * spacing), (sx - 2 * spacing, sy + 2 * spacing)]
        for di in range(-2, 3):
            for dj in range(-2, 3):
                other = seeds.get((i + di, j + dj))
                if other and (di, dj) != (0, 0):
                    cell = nearer_half(cell, (sx, sy), other)
        if 1 <= i < cols - 1 and 1 <= j < rows - 1:
            cells.append(cell)
    return cells


def nearer_half(polygon, seed, other):
    """The part of the convex polygon nearer to seed than to other."""
    nx, ny = other[0] - seed[0], other[1] - seed[1]
    limit = (nx * (seed[0] + other[0]) + ny * (seed[1] + other[1])) / 2

    def side(p):
        return nx * p[0] + ny * p[1] - limit
    kept = []
    for a, b in zip(polygon, polygon[1:] + polygon[:1]):
        sa, sb = side(a), side(b)
        if sa <= 0:
            kept.append(a)
        if (sa < 0) != (sb < 0) and sa != sb:
            t = sa / (sa - sb)
            kept.append((a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t))
    return kept


def caustic_cell(cell, rng):
    """One cell of light: its outline drawn in a little from the edges with rounded corners, a
    soft wide line under a bright thin one, so neighbouring cells' outlines merge into one band
    of light that is brightest at the corners where three cells meet."""
    cx = sum(x for x, _ in cell) / len(cell)
    cy = sum(y for _, y in cell) / len(cell)
    inset = rng.uniform(0.93, 0.96)
    corners = [(cx + (x - cx) * inset, cy + (y - cy) * inset) for x, y in cell]
    mids = [((a[0] + b[0]) / 2, (a[1] + b[1]) / 2)
            for a, b in zip(corners, corners[1:] + corners[:1])]
    d = f"M{mids[-1][0]:.1f},{mids[-1][1]:.1f} " + " ".join(
        f"Q{c[0]:.1f},{c[1]:.1f} {m[0]:.1f},{m[1]:.1f}" for c, m in zip(corners, mids)) + " Z"
    glow = tag("path", d=d, fill="none", stroke="#ffffff",
               stroke_opacity=f"{rng.uniform(0.07, 0.11):.2f}", stroke_width="12",
               stroke_linejoin="round")
    line = tag("path", d=d, fill="none", stroke="#ffffff",
               stroke_opacity=f"{rng.uniform(0.16, 0.24):.2f}",
               stroke_width=f"{rng.uniform(2.0, 3.2):.1f}", stroke_linejoin="round")
    return glow + line


def splash(art):
    w, h = WIDTH, SPLASH_HEIGHT
    mid = h / 2
    ring = [("salmon1.png", -250, -260), ("starfish1.png", 240, -250), ("jellyfish1.png", 0, -330),
            ("seahorse1.png", -280, 230), ("crab1.png", 260, 230), ("octopus1.png", 0, 300),
            ("whale1.png", -200, 430), ("circlefish2.png", 210, 420)]

    def draw(svg):
        gold = svg.linear([(0, "#fff5a8", 1), (0.55, "#ffcf3f", 1), (1, "#ff9420", 1)])
        parts = [water(svg, w, h, "#3fb6e0", "#0b3a6e"), sun_rays(svg, w, h, 41),
                 floating_bubbles(w, 0, h, 70, 42)]
        for name, dx, dy in ring:
            parts.append(tag("image", x=w / 2 + dx - 80, y=mid + dy - 80, width=160, height=160,
                             href=art(name)))
        parts.append(text("TidePool", w / 2, mid - 20, 150, gold, NAVY, 18, font=TITLE_FONT))
        parts.append(text("Pair", w / 2 + 90, mid + 110, 130, gold, NAVY, 16, font=TITLE_FONT))
        parts.append(text("find the twin!", w / 2 - 150, mid + 90, 40, "#ffffff", NAVY, 8))
        return "".join(parts)
    return document(w, h, draw)
