"""Digits, buttons, pads and flying texts of the game screens.

Sizes follow the places the game draws on them: the "t" digits are 36 x 41 so that the clock's
digits (41 high, centred 20.5 above the decimal point's bottom edge) stand on its baseline and
the home pad's half-size digits fit their 20-point steps; the "b" digits are 80 x 104 for the
result pad's 86-point step; pads put their empty places where the game puts digits and buttons.
"""

import math

from digits import digit_strokes
from svgkit import tag
from ui import (CORAL, CREAM, DEEP, GOLD, LEAF, NAVY, TEAL, TITLE_FONT, bubble_dots,
                document, panel, pill_button, round_button, text)

T_DIGIT = (36, 41)
B_DIGIT = (80, 104)
RESULT_PAD = (520, 680)
# The creature whose twins meet on the result pad; it faces left as drawn.
RESULT_TWIN = "circlefish2.png"
PAUSE_PAD = (496, 560)
# The corner winners' pads rest 200 points from a side edge turned by 45 degrees, so width plus
# height must stay under 2 * 200 * sqrt(2) = 566 for pad and button to show whole; 460 keeps the
# button centred under its fixed spot (230, -47).
WINNER_PAD = (460, 80)
SCORE_PAD = (120, 100)
# The three-player game's empty upper-right seat: the cover reaches from 3 points left of the
# vertical line and 3 under the horizontal one (where their dashes end) to past the top of the
# tallest (9:21) screen.
EMPTY_SEAT = (410, 940)
# The shared sea floor's middle tone shaded by a third.
EMPTY_SEAT_WATER = "#5799af"
EMPTY_SEAT_MARK = (150, 150)
# The warning flash's colour and its strength at the start of each blink.
WARNING_RED = "#e62a00"
WARNING_STRENGTH = 0.85


def t_digit(digit):
    """White on navy, the ink edge to edge of the picture: the clock's digits stand 38.5 apart,
    so a 36-wide glyph leaves them close enough to read as one number."""
    w, h = T_DIGIT
    return document(w, h, digit_strokes(digit, (0, 0, w, h), 6.5, "#ffffff", NAVY, 2.5))


def b_digit(digit):
    """Gold on brown, 80 wide in their 86-point slots."""
    w, h = B_DIGIT

    def draw(svg):
        fill = svg.linear([(0, "#fff3a0", 1), (0.5, GOLD, 1), (1, "#ff9a1f", 1)], units="userSpaceOnUse",
                          x2=0, y1=0, y2=h)
        return digit_strokes(digit, (1, 1, w - 2, h - 2), 17, fill, "#5a2d00", 5)
    return document(w, h, draw)


def decimal_point():
    return document(12, 12, tag("circle", cx=6, cy=6, r=4, fill="#ffffff", stroke=NAVY,
                                stroke_width=2.5))


def countdown(number):
    def draw(svg):
        fill = svg.linear([(0, "#fff6b0", 1), (1, "#ff8a1f", 1)])
        return (tag("circle", cx=90, cy=112, r=84, fill="#ffffff", fill_opacity="0.18",
                    stroke="#ffffff", stroke_opacity="0.6", stroke_width=5)
                + text(str(number), 90, 190, 250, fill, NAVY, 16)
                + bubble_dots([(30, 40, 8), (156, 182, 6), (160, 52, 4)]))
    return document(180, 220, draw)


def sign_text(sign, fill, w=64, h=48):
    """A "+5", "+1" or "-1": the sign drawn as bars so plus and minus share one weight."""
    bars = [(4, 20, 24, 9)]
    if sign != "-":
        bars.append((11.5, 12.5, 9, 24))
    number = "5" if sign == "+5" else "1"
    shapes = "".join(tag("rect", x=x - 3, y=y - 3, width=bw + 6, height=bh + 6, rx=5, fill=NAVY)
                     for x, y, bw, bh in bars)
    shapes += "".join(tag("rect", x=x, y=y, width=bw, height=bh, rx=3, fill=fill)
                      for x, y, bw, bh in bars)
    return document(w, h, shapes + text(number, 29 + (w - 29) / 2, 43, 52, fill, NAVY, 7))


def pause_button(size, light, dark):
    c = size / 2

    def draw(svg):
        bar_w, bar_h = size * 0.13, size * 0.38
        bars = "".join(tag("rect", x=c + dx - bar_w / 2, y=c - bar_h / 2, width=bar_w,
                           height=bar_h, rx=bar_w / 2, fill="#ffffff", stroke=NAVY,
                           stroke_width=3)
                       for dx in (-size * 0.11, size * 0.11))
        return round_button(svg, c, c, c - 2, light, dark) + bars
    return document(size, size, draw)


def line_dash():
    return document(10, 6, tag("rect", x=0.5, y=0.5, width=9, height=5, rx=2.5, fill="#ffffff",
                               fill_opacity="0.85"))


def red_flash():
    """A tiny picture that the game scales up 1000 times; one flat colour scales cleanly (and is
    drawn as a plain fill). Fading a red over the pale cyan sea passes near grey whatever the red:
    at 85 % it starts deep, and a touch of orange in it keeps green above blue on the way down,
    so the fade goes red, coral, sea and never through a blue-grey lavender (check.py measures
    it)."""
    return document(4, 4, tag("rect", x=0, y=0, width=4, height=4, fill=WARNING_RED,
                              fill_opacity=f"{WARNING_STRENGTH}"))


def empty_seat():
    """Calm, darker water over the quadrant nobody plays, in one opaque colour so the game draws it
    as a plain fill with nothing to blend: over a quarter of the screen, a picture cost the
    software renderer's three-player frame about 1.8 ms, a translucent fill 1.1 ms, this 0.4 ms."""
    w, h = EMPTY_SEAT
    return document(w, h, tag("rect", x=0, y=0, width=w, height=h, fill=EMPTY_SEAT_WATER))


def empty_seat_rim():
    """The solid rim the game stretches along the cover's two inner edges, over the dashes there,
    so the seat reads as closed rather than as a missing player; flat, so it is a fill too."""
    return document(4, 4, tag("rect", x=0, y=0, width=4, height=4, fill="#ffffff",
                              fill_opacity="0.85"))


def empty_seat_mark():
    """A starfish asleep in the middle of the empty seat: five arms, so it faces no corner."""
    w, h = EMPTY_SEAT_MARK
    cx, cy, outer, inner = w / 2, h / 2, w * 0.47, w * 0.21
    corners = []
    for k in range(10):
        r = outer if k % 2 == 0 else inner
        a = math.radians(-90 + 36 * k)
        corners.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    mids = [((p[0] + q[0]) / 2, (p[1] + q[1]) / 2) for p, q in zip(corners, corners[1:] + corners[:1])]
    d = f"M{mids[-1][0]:.1f},{mids[-1][1]:.1f} " + " ".join(
        f"Q{c[0]:.1f},{c[1]:.1f} {m[0]:.1f},{m[1]:.1f}" for c, m in zip(corners, mids)) + " Z"
    return document(w, h, tag("path", d=d, fill="#ffffff", fill_opacity="0.22", stroke="#ffffff",
                              stroke_opacity="0.5", stroke_width=5, stroke_linejoin="round"))


def score_pad():
    w, h = SCORE_PAD

    def draw(svg):
        fill = svg.linear([(0, "#2d83b8", 0.9), (1, DEEP, 0.9)])
        return (tag("rect", x=4, y=4, width=w - 8, height=h - 8, rx=26, fill=fill,
                    stroke="#ffffff", stroke_width=5)
                + tag("rect", x=14, y=12, width=w - 28, height=18, rx=9, fill="#ffffff",
                      fill_opacity="0.15"))
    return document(w, h, draw)


def result_pad(art):
    """Every element on the pad's middle line: the title in a ribbon across the top edge (the
    new-record mark, centred at (401, 586), is a sticker on the ribbon's lower right corner), the
    score's two digits at (212, 528) and (298, 528) with their caption under them, the best in a
    plate round its digits at (313, 367) and (353, 367), and between the best and the next button
    (262, 132) the pair of twins the player has been finding, meeting over a heart."""
    w, h = RESULT_PAD
    middle = 260

    def y(up):
        return h - up

    def draw(svg):
        ribbon = svg.linear([(0, "#ff8a6e", 1), (1, "#d94a3a", 1)])
        twin = 112
        return (panel(svg, 10, 40, w - 20, h - 50, 44, "#2a8fc0", "#0d3a66", GOLD, 10,
                      highlight=False)
                + tag("path", d="M44,8 L476,8 L504,42 L476,76 L44,76 L16,42 Z", fill=ribbon,
                      stroke=NAVY, stroke_width=6, stroke_linejoin="round")
                + text("Time's up!", middle, 58, 46, "#ffffff", NAVY, 8, font=TITLE_FONT)
                + text("STAGES CLEARED", middle - 5, y(440), 30, CREAM, NAVY, 6)
                + tag("rect", x=middle - 124, y=y(367) - 30, width=248, height=60, rx=30,
                      fill=DEEP, fill_opacity="0.55", stroke="#ffffff", stroke_opacity="0.5",
                      stroke_width=3)
                + text("BEST", 218, y(367) + 12, 34, GOLD, NAVY, 6)
                + seabed(svg, 20, w - 20, h - 10, 96)
                + tag("image", x=-(middle - 112 + twin / 2), y=y(250) - twin / 2, width=twin,
                      height=twin, href=art(RESULT_TWIN), transform="scale(-1 1)")
                + tag("image", x=middle + 112 - twin / 2, y=y(250) - twin / 2, width=twin,
                      height=twin, href=art(RESULT_TWIN))
                + heart(middle, y(262), 26)
                + bubble_dots([(44, 170, 10), (64, 210, 6), (476, 420, 9), (458, 460, 5),
                               (72, 330, 7), (452, 300, 6)]))
    return document(w, h, draw)


def heart(cx, cy, size):
    d = (f"M{cx},{cy + size * 0.9} C{cx - size * 1.4},{cy} {cx - size * 0.9},{cy - size} "
         f"{cx},{cy - size * 0.35} C{cx + size * 0.9},{cy - size} {cx + size * 1.4},{cy} "
         f"{cx},{cy + size * 0.9} Z")
    return tag("path", d=d, fill=CORAL, stroke=NAVY, stroke_width=5, stroke_linejoin="round")


def seabed(svg, left, right, bottom, height):
    """Sand with two fronds of seaweed along a pad's rounded lower edge."""
    sand = svg.linear([(0, "#f3d9a0", 1), (1, "#d9b36a", 1)])
    top = bottom - height
    mid = (left + right) / 2
    d = (f"M{left},{top + 16} C{mid - 120},{top - 10} {mid - 40},{top + 30} {mid + 40},{top + 8} "
         f"C{mid + 120},{top - 12} {right - 50},{top + 14} {right},{top + 4} L{right},"
         f"{bottom - 44} C{right},{bottom - 14} {right - 24},{bottom} {right - 44},{bottom} "
         f"L{left + 44},{bottom} C{left + 20},{bottom} {left},{bottom - 20} {left},{bottom - 44} Z")
    return (tag("path", d=d, fill=sand) + seaweed(left + 40, top + 14, 64)
            + seaweed(right - 50, top + 8, 84))


def new_record_mark():
    """A sticker slapped on the title ribbon's corner, small enough to leave the title whole."""
    points = []
    for i in range(24):
        a = i * math.pi / 12
        r = 50 if i % 2 == 0 else 38
        points.append(f"{52 + r * math.cos(a):.1f},{33 + r * 0.62 * math.sin(a):.1f}")
    star = tag("polygon", points=" ".join(points), fill=GOLD, stroke=NAVY, stroke_width=5,
               stroke_linejoin="round")
    return document(104, 66, tag("g", star + text("NEW!", 52, 44, 30, CORAL, NAVY, 6),
                                 transform="rotate(-10 52 33)"))


def next_button(pressed):
    def draw(svg):
        if pressed:
            return pill_button(svg, 4, 4, 232, 88, "#2f9e4f", "#1c6e34", "NEXT", 46, offset=4)
        return pill_button(svg, 4, 4, 232, 88, "#7be08f", "#2a9a4a", "NEXT", 46)
    return document(240, 96, draw)


def winner_pad():
    w, h = WINNER_PAD

    def draw(svg):
        return (panel(svg, 4, 4, w - 8, h - 8, 34, "#ffd95a", "#ff9d2e", NAVY, 8)
                + tag("g", crown(0, 0), transform=f"translate(62 {h / 2 + 2}) scale(0.42)")
                + tag("g", crown(0, 0), transform=f"translate({w - 62} {h / 2 + 2}) scale(0.42)")
                + text("Winner!", w / 2, h / 2 + 20, 58, "#ffffff", NAVY, 9, font=TITLE_FONT)
                + bubble_dots([(26, 24, 6), (w - 24, 58, 6), (110, 64, 4), (w - 112, 18, 4)]))
    return document(w, h, draw)


def crown(cx, cy):
    d = (f"M{cx - 60},{cy + 30} L{cx - 66},{cy - 20} L{cx - 30},{cy + 6} L{cx},{cy - 36} "
         f"L{cx + 30},{cy + 6} L{cx + 66},{cy - 20} L{cx + 60},{cy + 30} Z")
    jewels = "".join(tag("circle", cx=cx + dx, cy=cy + 18, r=7, fill=c, stroke=NAVY,
                         stroke_width=3)
                     for dx, c in ((-34, CORAL), (0, "#3d8ff0"), (34, LEAF)))
    return tag("path", d=d, fill=GOLD, stroke=NAVY, stroke_width=6,
               stroke_linejoin="round") + jewels


def winner_button():
    def draw(svg):
        return pill_button(svg, 4, 4, 212, 72, "#7be08f", "#2a9a4a", "PLAY AGAIN", 34)
    return document(220, 80, draw)


def pause_pad():
    """The title sits above the button wells (the buttons, 140 x 140, are centred 176 below the
    top edge); under the buttons' names a fish sleeps on the sand until play goes on."""
    w, h = PAUSE_PAD
    buttons_y = h - 384

    def draw(svg):
        return (panel(svg, 6, 6, w - 12, h - 12, 44, "#2a8fc0", "#0d3a66", "#ffffff", 10)
                + text("Paused", w / 2, 84, 64, "#ffffff", NAVY, 9, font=TITLE_FONT)
                + tag("circle", cx=152, cy=buttons_y, r=76, fill=DEEP, fill_opacity="0.35")
                + tag("circle", cx=343, cy=buttons_y, r=76, fill=DEEP, fill_opacity="0.35")
                + text("HOME", 152, buttons_y + 112, 34, CREAM, NAVY, 6)
                + text("PLAY", 343, buttons_y + 112, 34, CREAM, NAVY, 6)
                + seabed(svg, 16, w - 16, h - 16, 150)
                + sleeping_fish(230, h - 96)
                + snores(290, h - 160)
                + bubble_dots([(70, h - 240, 8), (86, h - 214, 5), (440, h - 250, 7)]))
    return document(w, h, draw)


def sleeping_fish(cx, cy):
    """A round fish resting on the sand with its eye shut."""
    body = (f"M{cx - 70},{cy} C{cx - 70},{cy - 36} {cx - 30},{cy - 50} {cx + 4},{cy - 50} "
            f"C{cx + 40},{cy - 50} {cx + 64},{cy - 26} {cx + 70},{cy} C{cx + 64},{cy + 24} "
            f"{cx + 40},{cy + 40} {cx + 4},{cy + 40} C{cx - 30},{cy + 40} {cx - 70},{cy + 30} "
            f"{cx - 70},{cy} Z")
    tail = (f"M{cx + 62},{cy - 2} L{cx + 104},{cy - 34} C{cx + 96},{cy - 12} {cx + 96},{cy + 10} "
            f"{cx + 104},{cy + 30} Z")
    fin = f"M{cx - 4},{cy - 48} C{cx + 8},{cy - 76} {cx + 40},{cy - 72} {cx + 44},{cy - 42} Z"
    outline = dict(stroke=NAVY, stroke_width=5, stroke_linejoin="round")
    line = dict(fill="none", stroke=NAVY, stroke_width=4, stroke_linecap="round")
    return (tag("path", d=tail, fill="#ffc07a", **outline)
            + tag("path", d=fin, fill="#ffc07a", **outline)
            + tag("path", d=body, fill="#ff9a3c", **outline)
            + tag("path", d=f"M{cx - 48},{cy - 8} C{cx - 42},{cy - 2} {cx - 32},{cy - 2} "
                            f"{cx - 26},{cy - 8}", **line)
            + tag("path", d=f"M{cx - 62},{cy + 12} C{cx - 56},{cy + 16} {cx - 50},{cy + 16} "
                            f"{cx - 46},{cy + 12}", **line)
            + tag("path", d=f"M{cx + 8},{cy - 30} C{cx + 20},{cy - 10} {cx + 20},{cy + 10} "
                            f"{cx + 8},{cy + 28}", **line))


def snores(x, y):
    """Three z's rising from the sleeping fish."""
    return "".join(text("z", x + dx, y - dy, size, "#ffffff", NAVY, 5)
                   for dx, dy, size in ((0, 0, 30), (24, 28, 38), (52, 62, 46)))


def seaweed(x, base, height):
    d = (f"M{x},{base} C{x - 16},{base - height * 0.3} {x + 16},{base - height * 0.6} "
         f"{x},{base - height} C{x + 22},{base - height * 0.6} {x - 4},{base - height * 0.3} "
         f"{x + 10},{base} Z")
    return tag("path", d=d, fill=LEAF, stroke="#1f6b34", stroke_width=4, stroke_linejoin="round")


def go_button():
    def draw(svg):
        return (round_button(svg, 70, 70, 66, "#8ff0a0", "#2a9a4a")
                + tag("path", d="M56,44 L98,70 L56,96 Z", fill="#ffffff", stroke=NAVY,
                      stroke_width=6, stroke_linejoin="round"))
    return document(140, 140, draw)


def home_button():
    def draw(svg):
        house = "M70,38 L104,68 L94,68 L94,100 L46,100 L46,68 L36,68 Z"
        return (round_button(svg, 70, 70, 66, "#ffc07a", "#e0661c")
                + tag("path", d=house, fill="#ffffff", stroke=NAVY, stroke_width=6,
                      stroke_linejoin="round")
                + tag("rect", x=62, y=80, width=16, height=20, rx=3, fill=TEAL))
    return document(140, 140, draw)
