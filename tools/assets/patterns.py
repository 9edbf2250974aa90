"""The six surface patterns, drawn over a whole picture and clipped to a creature's body.

They are sized so that each still reads at the smallest scale a creature is drawn
(40 % of a 200-pixel picture): dots stay round, lines stay thin and straight, stripes wide.
"""

import math

from svgkit import tag

SPAN = range(-60, 261)


def dot(colour):
    shapes = []
    for row, y in enumerate(range(-60, 261, 26)):
        offset = 15 if row % 2 else 0
        for x in range(-60 + offset, 261, 30):
            shapes.append(tag("circle", cx=x, cy=y, r="10", fill=colour))
    return shapes


def dash(colour):
    shapes = []
    for row, y in enumerate(range(-49, 261, 22)):
        offset = 17 if row % 2 else 0
        for x in range(-60 + offset, 261, 34):
            shapes.append(tag("rect", x=x, y=f"{y - 6}", width="20", height="12", rx="6",
                              fill=colour))
    return shapes


def stripe(colour):
    return [tag("rect", x=x, y="-60", width="22", height="320", fill=colour)
            for x in range(-60, 261, 44)]


def line(colour):
    return [tag("rect", x="-60", y=f"{y - 4.5}", width="320", height="9", fill=colour)
            for y in range(-60, 261, 22)]


def ripple(colour):
    shapes = []
    for y in range(-48, 261, 24):
        points = []
        for step in range(0, 81):
            x = -60 + step * 4
            points.append(f"{x},{y + 8 * math.sin(x * 2 * math.pi / 44):.2f}")
        shapes.append(tag("polyline", points=" ".join(points), fill="none", stroke=colour,
                          stroke_width="8", stroke_linecap="round"))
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
