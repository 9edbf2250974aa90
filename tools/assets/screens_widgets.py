"""Digits, buttons, pads and flying texts of the game screens.

Sizes follow the places the game draws on them: the "t" digits are 36 x 41 so that the clock's
digits (41 high, centred 20.5 above the decimal point's bottom edge) stand on its baseline and
the home pad's half-size digits fit their 20-point steps; the "b" digits are 80 x 104 for the
result pad's 86-point step; pads put their empty places where the game puts digits and buttons.
"""

import math

from svgkit import tag
from ui import (CORAL, CREAM, DEEP, GOLD, GOLD_DARK, LEAF, NAVY, TEAL, TITLE_FONT, bubble_dots,
                document, panel, pill_button, round_button, text)

T_DIGIT = (36, 41)
B_DIGIT = (80, 104)
RESULT_PAD = (520, 680)
PAUSE_PAD = (496, 560)
# The corner winners' pads rest 200 points from a side edge turned by 45 degrees, so width plus
# height must stay under 2 * 200 * sqrt(2) = 566 for pad and button to show whole; 460 keeps the
# button centred under its fixed spot (230, -47).
WINNER_PAD = (460, 80)
SCORE_PAD = (120, 100)


def t_digit(digit):
    w, h = T_DIGIT
    return document(w, h, text(str(digit), w / 2, 37, 46, "#ffffff", NAVY, 6))


def b_digit(digit):
    w, h = B_DIGIT

    def draw(svg):
        fill = svg.linear([(0, "#fff3a0", 1), (0.5, GOLD, 1), (1, "#ff9a1f", 1)])
        return text(str(digit), w / 2, 97, 122, fill, "#5a2d00", 11)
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
    # A tiny picture that the game scales up 1000 times; one flat colour scales cleanly.
    return document(4, 4, tag("rect", x=0, y=0, width=4, height=4, fill="#ff1e1e",
                              fill_opacity="0.38"))


def score_pad():
    w, h = SCORE_PAD

    def draw(svg):
        fill = svg.linear([(0, "#2d83b8", 0.9), (1, DEEP, 0.9)])
        return (tag("rect", x=4, y=4, width=w - 8, height=h - 8, rx=26, fill=fill,
                    stroke="#ffffff", stroke_width=5)
                + tag("rect", x=14, y=12, width=w - 28, height=18, rx=9, fill="#ffffff",
                      fill_opacity="0.15"))
    return document(w, h, draw)


def result_pad():
    w, h = RESULT_PAD

    def y(up):
        return h - up

    def draw(svg):
        ribbon = svg.linear([(0, "#ff8a6e", 1), (1, "#d94a3a", 1)])
        return (panel(svg, 10, 44, w - 20, h - 54, 44, "#2a8fc0", "#0d3a66", GOLD, 10)
                + tag("path", d="M40,20 L480,20 L500,58 L480,96 L40,96 L20,58 Z", fill=ribbon,
                      stroke=NAVY, stroke_width=6, stroke_linejoin="round")
                + text("Time's up!", 260, 78, 58, "#ffffff", NAVY, 8, font=TITLE_FONT)
                + tag("rect", x=150, y=y(528) - 66, width=210, height=132, rx=26,
                      fill="#ffffff", fill_opacity="0.13")
                + text("STAGES CLEARED", 255, y(440), 32, CREAM, NAVY, 6)
                + tag("rect", x=150, y=y(367) - 32, width=236, height=64, rx=32, fill=DEEP,
                      fill_opacity="0.55", stroke="#ffffff", stroke_opacity="0.5",
                      stroke_width=3)
                + text("BEST", 236, y(367) + 13, 36, GOLD, NAVY, 6)
                + starfish_row(y(250))
                + bubble_dots([(44, 170, 10), (64, 210, 6), (476, 420, 9), (458, 460, 5)]))
    return document(w, h, draw)


def starfish_row(cy):
    shapes = []
    for cx, r in ((180, 22), (260, 30), (340, 22)):
        points = []
        for i in range(10):
            a = -math.pi / 2 + i * math.pi / 5
            rr = r if i % 2 == 0 else r * 0.45
            points.append(f"{cx + rr * math.cos(a):.1f},{cy + rr * math.sin(a):.1f}")
        shapes.append(tag("polygon", points=" ".join(points), fill=GOLD, stroke=GOLD_DARK,
                          stroke_width=4, stroke_linejoin="round"))
    return "".join(shapes)


def new_record_mark():
    points = []
    for i in range(24):
        a = i * math.pi / 12
        r = 58 if i % 2 == 0 else 44
        points.append(f"{60 + r * math.cos(a):.1f},{38 + r * 0.62 * math.sin(a):.1f}")
    star = tag("polygon", points=" ".join(points), fill=CORAL, stroke=NAVY, stroke_width=5,
               stroke_linejoin="round")
    return document(120, 76, tag("g", star + text("NEW!", 60, 50, 34, "#ffffff", NAVY, 6),
                                 transform="rotate(-10 60 38)"))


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
    w, h = PAUSE_PAD
    buttons_y = h - 384

    def draw(svg):
        sand = svg.linear([(0, "#f3d9a0", 1), (1, "#d9b36a", 1)])
        return (panel(svg, 6, 6, w - 12, h - 12, 44, "#2a8fc0", "#0d3a66", "#ffffff", 10)
                + text("Paused", w / 2, 110, 80, "#ffffff", NAVY, 10, font=TITLE_FONT)
                + tag("circle", cx=152, cy=buttons_y, r=80, fill=DEEP, fill_opacity="0.35")
                + tag("circle", cx=343, cy=buttons_y, r=80, fill=DEEP, fill_opacity="0.35")
                + text("HOME", 152, buttons_y + 122, 34, CREAM, NAVY, 6)
                + text("PLAY", 343, buttons_y + 122, 34, CREAM, NAVY, 6)
                + tag("path", d=f"M16,{h - 110} C120,{h - 140} 200,{h - 96} 300,{h - 118} "
                                f"C380,{h - 134} 440,{h - 110} {w - 16},{h - 122} L{w - 16},"
                                f"{h - 60} C{w - 16},{h - 30} {w - 40},{h - 16} {w - 60},"
                                f"{h - 16} L60,{h - 16} C36,{h - 16} 16,{h - 36} 16,{h - 60} Z",
                      fill=sand)
                + seaweed(70, h - 110, 70) + seaweed(430, h - 118, 90)
                + bubble_dots([(96, h - 190, 9), (110, h - 160, 5), (410, h - 230, 7)]))
    return document(w, h, draw)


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
