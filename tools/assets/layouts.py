"""Generates stage.xml: board layouts for each mode from a fixed seed.

Points are spread by best-candidate sampling: each new point is the candidate, among many
valid ones, farthest from the points already placed, so layouts look scattered, not gridded.
"""

from geometry import MODES, point_problem, separation
from rng import Rng

LAYOUTS_PER_MODE = 16
EXTRA_POINTS = 2
CANDIDATES = 60
SPACING_MARGIN = 6
SEED = 0x7D1E9001


def layout(mode, rng):
    count = mode.points_needed + EXTRA_POINTS
    left, bottom, right, top = mode.layout_box
    while True:
        points = []
        for _ in range(count):
            best, best_gap = None, -1.0
            for _ in range(CANDIDATES):
                p = (left + rng.below(int(right - left) + 1),
                     bottom + rng.below(int(top - bottom) + 1))
                if point_problem(mode, *p):
                    continue
                gap = min((separation(p, q) for q in points), default=1e9)
                if gap >= mode.diameter + SPACING_MARGIN and gap > best_gap:
                    best, best_gap = p, gap
            if best is None:
                break
            points.append(best)
        if len(points) == count:
            return points


def stage_layouts():
    """(name, points) for every layout, family by family, numbered without gaps."""
    rng = Rng(SEED)
    result = []
    for mode in MODES:
        for i in range(LAYOUTS_PER_MODE):
            result.append((f"{mode.prefix}{mode.first + i}", layout(mode, rng)))
    return result


def stage_xml(all_layouts):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', "<stages>"]
    for name, points in all_layouts:
        lines.append(f'  <stage name="{name}">')
        lines.extend(f'    <point x="{x}" y="{y}"/>' for x, y in points)
        lines.append("  </stage>")
    lines.append("</stages>")
    return "\n".join(lines) + "\n"
