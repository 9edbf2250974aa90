"""The six surface patterns, drawn over a whole picture and clipped to a creature's body.

They are sized so that each still reads at the smallest scale a creature is drawn
(40 % of a 200-pixel picture): dots stay round, lines stay thin and straight, stripes wide.
"""

import math

from svgkit import tag

SPAN = range(-60, 261)


def dot(colour):
    shapes = []
    for row, y in enumerate(range(-60, 261, 24)):
        offset = 14 if row % 2 else 0
        for x in range(-60 + offset, 261, 28):
            shapes.append(tag("circle", cx=x, cy=y, r="7.5", fill=colour))
    return shapes


def dash(colour):
    shapes = []
    for row, y in enumerate(range(-60, 261, 19)):
        offset = 16 if row % 2 else 0
        for x in range(-60 + offset, 261, 32):
            shapes.append(tag("rect", x=x, y=f"{y - 3.5}", width="19", height="7", rx="3.5",
                              fill=colour))
    return shapes


def stripe(colour):
    return [tag("rect", x=x, y="-60", width="17", height="320", fill=colour)
            for x in range(-60, 261, 40)]


def line(colour):
    return [tag("rect", x="-60", y=f"{y - 2.5}", width="320", height="5", fill=colour)
            for y in range(-60, 261, 15)]


def ripple(colour):
    shapes = []
    for y in range(-60, 261, 21):
        points = []
        for step in range(0, 81):
            x = -60 + step * 4
            points.append(f"{x},{y + 5.5 * math.sin(x * 2 * math.pi / 34):.2f}")
        shapes.append(tag("polyline", points=" ".join(points), fill="none", stroke=colour,
                          stroke_width="5", stroke_linecap="round"))
    return shapes


def solid(colour):
    return []


DRAWERS = {"solid": solid, "dot": dot, "dash": dash, "stripe": stripe, "line": line,
           "ripple": ripple}


def shapes(pattern, colour, angle, centre=(100, 100)):
    """Pattern elements turned by angle (degrees) about centre, so lines follow a body's axis."""
    drawn = DRAWERS[pattern](colour)
    if not drawn:
        return ""
    cx, cy = centre
    return tag("g", "".join(drawn), transform=f"rotate({angle} {cx} {cy})")
