"""Where creatures may stand on each kind of board, shared by the layout generator and the checks.

Layout points are written for an 800 x 1280 screen. The game scales y by H / 1280 and, on a
short screen (H below 1100), first moves it 25 down; the duel's upper half and the other
quadrants are mirror images. A creature drawn at scale s covers at most a circle of diameter
s * CREATURE_SIZE whatever its turn (see catalogue.py), so a layout is good when, on every
screen from 3:4 to 9:21, each mirrored point's largest circle lies inside its own region,
clear of the furniture, and apart from every other point's circle.
"""

import math
from dataclasses import dataclass

from catalogue import CREATURE_SIZE

WIDTH = 800
DESIGN_HEIGHT = 1280
SHORT_BELOW = 1100
SHORT_SHIFT = 25
TALLEST = WIDTH * 21 / 9
SHORTEST = WIDTH * 4 / 3
# y is linear in H on each side of the short-screen step, and every bound below is too, so the
# rules hold on the whole range when they hold at both ends of each piece.
TEST_HEIGHTS = (SHORTEST, SHORT_BELOW - 0.01, SHORT_BELOW, DESIGN_HEIGHT, WIDTH * 16 / 9, TALLEST)

# Furniture picture sizes (the pictures are drawn to these sizes).
PAUSE_BUTTON = 100
SHARED_PAUSE_BUTTON = 88
SCORE_PAD = (120, 100)
CLOCK_POINT = 12
T_DIGIT = (36, 41)


@dataclass(frozen=True)
class Box:
    """A rectangle of width w and height h centred at (x, y), turned by angle degrees."""
    x: float
    y: float
    w: float
    h: float
    angle: float = 0.0

    def overlaps_circle(self, cx, cy, r):
        a = math.radians(self.angle)
        dx, dy = cx - self.x, cy - self.y
        lx = dx * math.cos(a) - dy * math.sin(a)
        ly = dx * math.sin(a) + dy * math.cos(a)
        nx = max(-self.w / 2, min(self.w / 2, lx))
        ny = max(-self.h / 2, min(self.h / 2, ly))
        return math.hypot(lx - nx, ly - ny) < r


@dataclass(frozen=True)
class Region:
    left: float
    bottom: float
    right: float
    top: float

    def holds_circle(self, x, y, r):
        return (self.left + r <= x <= self.right - r) and (self.bottom + r <= y <= self.top - r)


@dataclass(frozen=True)
class Mode:
    name: str
    prefix: str
    first: int
    points_needed: int
    max_scale: float
    layout_box: tuple

    @property
    def diameter(self):
        """The largest circle a creature covers in this mode."""
        return CREATURE_SIZE * self.max_scale


MODES = (
    Mode("one player", "s9", 0, 9, 0.55 + 999 * 0.00025, (0, 0, WIDTH, DESIGN_HEIGHT)),
    Mode("duel", "s5", 1, 5, 0.5 + 999 * 0.0003, (0, 0, WIDTH, DESIGN_HEIGHT / 2)),
    Mode("corners", "s6", 1, 6, 0.4 + 999 * 0.0001, (0, 0, WIDTH / 2, DESIGN_HEIGHT / 2)),
)


def screen_y(stage_y, h):
    shifted = stage_y - SHORT_SHIFT if h < SHORT_BELOW else stage_y
    return h / DESIGN_HEIGHT * shifted


def clock_box(h):
    # The decimal point is centred at (416.5, H - 63.5); the digits stand 60, 21.5 and -35
    # points from its left edge, their bottoms on its bottom edge.
    left_edge = 416.5 - CLOCK_POINT / 2
    bottom = h - 63.5 - CLOCK_POINT / 2
    x0 = left_edge - 60 - T_DIGIT[0] / 2
    x1 = left_edge + 35 + T_DIGIT[0] / 2
    return Box((x0 + x1) / 2, bottom + T_DIGIT[1] / 2, x1 - x0, T_DIGIT[1])


def furniture(mode, h, four_players=True):
    """Pictures that stay on screen while a board is played (countdowns are gone by then)."""
    if mode.prefix == "s9":
        return [Box(89, h - 79, PAUSE_BUTTON, PAUSE_BUTTON), clock_box(h)]
    pause = Box(WIDTH / 2, h / 2, SHARED_PAUSE_BUTTON, SHARED_PAUSE_BUTTON)
    if mode.prefix == "s5":
        return [pause, Box(400, 25, *SCORE_PAD), Box(400, h - 25, *SCORE_PAD, 180)]
    pads = [Box(34, h - 26, *SCORE_PAD, 135), Box(34, 26, *SCORE_PAD, 45),
            Box(766, 26, *SCORE_PAD, 315)]
    if four_players:
        pads.append(Box(766, h - 26, *SCORE_PAD, 215))
    return [pause] + pads


def placements(mode, x, stage_y, h):
    """Every place a layout point is shown on a screen of height h, with that place's region."""
    y = screen_y(stage_y, h)
    if mode.prefix == "s9":
        return [((x, y), Region(0, 0, WIDTH, h))]
    if mode.prefix == "s5":
        return [((x, y), Region(0, 0, WIDTH, h / 2)), ((x, h - y), Region(0, h / 2, WIDTH, h))]
    half_w, half_h = WIDTH / 2, h / 2
    return [((x, y), Region(0, 0, half_w, half_h)),
            ((x, h - y), Region(0, half_h, half_w, h)),
            ((WIDTH - x, y), Region(half_w, 0, WIDTH, half_h)),
            ((WIDTH - x, h - y), Region(half_w, half_h, WIDTH, h))]


def point_problem(mode, x, stage_y):
    """Why a single point is not allowed, or None."""
    r = mode.diameter / 2
    for h in TEST_HEIGHTS:
        for (px, py), region in placements(mode, x, stage_y, h):
            if not region.holds_circle(px, py, r):
                return f"({x}, {stage_y}) leaves its region at H={h:.0f}"
            for box in furniture(mode, h):
                if box.overlaps_circle(px, py, r):
                    return (f"({x}, {stage_y}) covers furniture at ({box.x:.0f}, {box.y:.0f}) "
                            f"at H={h:.0f}")
    return None


def separation(a, b):
    """The smallest distance between two layout points over all screens."""
    return min(math.hypot(a[0] - b[0], screen_y(a[1], h) - screen_y(b[1], h))
               for h in TEST_HEIGHTS)
