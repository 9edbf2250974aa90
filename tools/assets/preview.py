"""Contact sheets and mock screens for looking at the content; build output, never shipped.

Screens are composed the way the game places things (centres, y up, turns clockwise), so a
look at them shows whether pictures, places and layouts fit together.
"""

import os

import catalogue
import media
from geometry import screen_y
from raster import embedded, render_all
from rng import Rng
from svgkit import Svg, tag
from ui import NAVY, document, text

SHEET_GAP = 10


class Stage:
    """A screen of height h in game coordinates, drawn as SVG."""

    def __init__(self, files, h):
        self.files = files
        self.h = h
        self.svg = Svg(800, round(h))
        self.tints = {}

    def size(self, name):
        data = open(self.files(name), "rb").read()
        if name.endswith(".jpg"):
            return media.jpeg_info(data)
        w, h, _ = media.png_info(data)
        return w, h

    def node(self, name, x, y, rotation=0.0, scale=(1.0, 1.0), opacity=1.0, anchor=(0.5, 0.5),
             children=(), tint=None):
        """Markup for a sprite whose anchor sits at (x, y) in its parent's y-up space."""
        w, h = self.size(name)
        sx, sy = scale if isinstance(scale, tuple) else (scale, scale)
        inner = tag("image", x=-anchor[0] * w, y=-(1 - anchor[1]) * h, width=w, height=h,
                    href=embedded(self.files(name)), filter=self.tint(tint))
        for child in children:
            inner += tag("g", child, transform=f"translate({-anchor[0] * w} {anchor[1] * h})")
        return (x, y, rotation, sx, sy, opacity, inner)

    def tint(self, colour):
        if colour is None:
            return None
        if colour not in self.tints:
            r, g, b = (c / 255 for c in colour)
            self.tints[colour] = self.svg.filter(tag("feColorMatrix", type="matrix",
                                                     values=f"{r} 0 0 0 0 0 {g} 0 0 0 0 0 {b} 0 0 "
                                                            f"0 0 0 1 0"))
        return self.tints[colour]

    def place(self, node):
        x, y, rotation, sx, sy, opacity, inner = node
        return tag("g", inner, transform=f"translate({x} {self.h - y}) rotate({rotation}) "
                                         f"scale({sx} {sy})",
                   opacity=None if opacity == 1 else opacity)

    def child(self, node):
        """A node placed in its parent's y-up space (origin at the parent's bottom-left)."""
        x, y, rotation, sx, sy, opacity, inner = node
        return tag("g", inner, transform=f"translate({x} {-y}) rotate({rotation}) scale({sx} {sy})")

    def add(self, node):
        self.svg.add(self.place(node))

    def dim(self, alpha=191):
        self.svg.add(tag("rect", x=0, y=0, width=800, height=self.h, fill="#000000",
                         fill_opacity=f"{alpha / 255:.3f}"))

    def text(self):
        return self.svg.text()


def background(stage, name):
    stage.add(stage.node(name, 400, stage.h / 2, scale=(1.0, stage.h / 1280)))


def board(stage, rng, layout_points, names, scale_range, mirror):
    for (x, ys), name in zip(layout_points, names):
        y = screen_y(ys, stage.h)
        px, py = mirror(x, y)
        scale = rng.uniform(*scale_range)
        stage.add(stage.node(name, px, py, rotation=rng.below(360), scale=scale))


def clock(stage, tenths):
    digits = [tenths // 100, tenths // 10 % 10, tenths % 10]
    kids = [stage.child(stage.node(f"t{d}.png", x, 20.5))
            for d, x in zip(digits, (-60, -21.5, 35))]
    stage.add(stage.node("tpoint.png", 416.5, stage.h - 63.5, children=kids))


def one_player(files, layouts, h, pad=None):
    stage = Stage(files, h)
    background(stage, "game_bg2.jpg")
    background(stage, "game_bg1.jpg")
    rng = Rng(7)
    names = [c.name for c in catalogue.creatures() if c.colour == "blue"][:8]
    names = [names[0]] + names[:8]
    points = dict(layouts)["s93"]
    board(stage, rng, points, names, (0.7997, 0.7997), lambda x, y: (x, y))
    stage.add(stage.node("game_bt_menu.png", 89, h - 79))
    clock(stage, 275)
    if pad == "result":
        stage.dim()
        score = [stage.child(stage.node(f"b{d}.png", x, 528)) for d, x in ((0, 212), (7, 298))]
        best = [stage.child(stage.node(f"t{d}.png", x, 367)) for d, x in ((1, 313), (2, 353))]
        mark = [stage.child(stage.node("win_new.png", 401, 586))]
        button = [stage.child(stage.node("win_next_normal.png", 262, 132))]
        stage.add(stage.node("win_bg.png", 396, h / 2, children=score + best + mark + button))
    elif pad == "pause":
        stage.dim()
        buttons = [stage.child(stage.node("paused_bt_go.png", 343, 384)),
                   stage.child(stage.node("paused_bt_home.png", 152, 384))]
        stage.add(stage.node("paused_bg.png", 400, h / 2, children=buttons))
    else:
        stage.add(stage.node("game_plus5.png", 250, 300, scale=3.0))
        stage.add(stage.node("game_start2.png", 411, 691, opacity=0.9))
    return stage.text()


def score_counter(stage, x, y, rotation, score):
    digits = [(score, 60)] if score < 10 else [(1, 40), (0, 80)]
    kids = [stage.child(stage.node(f"t{d}.png", dx, 60)) for d, dx in digits]
    stage.add(stage.node("game_scorepad.png", x, y, rotation=rotation, children=kids))


def dividing_lines(stage, vertical):
    for i in range(55):
        stage.add(stage.node("game_line.png", 15 * i, stage.h / 2))
    if vertical:
        for i in range(int(stage.h / 15 + 1)):
            stage.add(stage.node("game_line.png", 400, 15 * i, rotation=90))


def duel(files, layouts, h):
    stage = Stage(files, h)
    background(stage, "game_bg2.jpg")
    dividing_lines(stage, False)
    stage.add(stage.node("game_bt_paused.png", 400, h / 2))
    rng = Rng(8)
    names = [c.name for c in catalogue.creatures() if c.pattern == "dot"]
    points = dict(layouts)["s55"]
    board(stage, rng, points, names[:5], (0.7997, 0.7997), lambda x, y: (x, y))
    board(stage, rng, points, [names[0]] + names[5:9], (0.7997, 0.7997), lambda x, y: (x, h - y))
    score_counter(stage, 400, h - 25, 180, 4)
    score_counter(stage, 400, 25, 0, 10)
    stage.add(stage.node("game_text_add.png", 600, 200, scale=2.0))
    button = [stage.child(stage.node("winner_next.png", 230, -47))]
    stage.add(stage.node("winner_bg.png", 403, 386, children=button))
    return stage.text()


def corners(files, layouts, h):
    stage = Stage(files, h)
    background(stage, "game_bg2.jpg")
    dividing_lines(stage, True)
    stage.add(stage.node("game_bt_paused.png", 400, h / 2))
    rng = Rng(9)
    names = [c.name for c in catalogue.creatures() if c.colour == "red"]
    mirrors = [lambda x, y: (x, y), lambda x, y: (x, h - y), lambda x, y: (800 - x, y),
               lambda x, y: (800 - x, h - y)]
    for i, mirror in enumerate(mirrors):
        points = dict(layouts)[f"s6{i + 2}"]
        quadrant = [names[0]] + names[1 + 5 * i:6 + 5 * i]
        board(stage, rng, points, quadrant, (0.4999, 0.4999), mirror)
    for (x, y, turn), score in zip(((34, h - 26, 135), (34, 26, 45), (766, 26, 315),
                                    (766, h - 26, 215)), (3, 10, 0, 7)):
        score_counter(stage, x, y, turn, score)
    stage.add(stage.node("game_start1.png", 200, h / 4, rotation=45, opacity=0.9))
    return stage.text()


def home(files, h, present=7, best=123):
    stage = Stage(files, h)
    short = h < 1100
    drop = 100 if short else 0
    stage.add(stage.node("home_bg.jpg", 400, h / 2, scale=(1.0, h / 1280)))
    bubbles = ((1, 406, 612, (0.178, 1.154), (202, 198), 1.0),
               (2, 194, 402, (0.141, 1.34), (158, 156), 0.8),
               (3, 412, 344, (0.141, 1.34), (158, 156), 0.8),
               (4, 616, 402, (0.141, 1.34), (158, 156), 0.8))
    drawn = []
    for n, x, y, anchor, label_pos, label_scale in bubbles:
        label = stage.child(stage.node(f"home-{n}player.png", *label_pos, anchor=anchor,
                                       scale=label_scale))
        drawn.append((n, stage.node(f"home-{n}ball.png", x, y - drop, children=[label])))
    for n, node in drawn[1:]:
        stage.add(node)
    stage.add(stage.node("home_logo.png", 394, 880 if short else 980))
    digits = home_digits(stage, present, (142, 162, 182)) + home_digits(stage, best,
                                                                         (400, 420, 440))
    stage.add(stage.node("home_best.png", 410, 680 if short else 780, children=digits))
    stage.add(drawn[0][1])
    stage.add(stage.node("home_sound_on.png", 104, 88))
    return stage.text()


def home_digits(stage, n, places):
    h, t, o = n // 100, n // 10 % 10, n % 10
    shown = [(o, places[2])]
    if h:
        shown += [(h, places[0]), (t, places[1])]
    elif t:
        shown.append((t, places[1]))
    return [stage.child(stage.node(f"t{d}.png", x, 55, scale=0.5, tint=(33, 110, 142)))
            for d, x in shown]


def splash(files, h):
    stage = Stage(files, h)
    stage.add(stage.node("logobg.jpg", 400, h / 2))
    return stage.text()


def contact_sheets(files):
    """Every creature by colour family and by pattern, at the largest (80 %) and smallest (40 %)
    scale the game draws them."""
    sheets = []
    entries = catalogue.creatures()
    for title, families, key in (("colours", catalogue.COLOURS, "colour"),
                                 ("patterns", catalogue.PATTERNS, "pattern")):
        rows = [(f, [c for c in entries if getattr(c, key) == f]) for f in families]
        for scale in (0.8, 0.4):
            sheets.append((f"creatures_by_{title}_{int(scale * 100)}.png",
                           sheet(files, rows, scale)))
    return sheets


def sheet(files, rows, scale):
    size = catalogue.CREATURE_SIZE * scale
    cell = size + SHEET_GAP
    cols = max(len(r[1]) for r in rows)
    label_w = 150
    w, h = label_w + cols * cell, len(rows) * (cell + 8)
    parts = [tag("rect", x=0, y=0, width=w, height=h, fill="#3a8fbf")]
    for i, (family, members) in enumerate(rows):
        y = i * (cell + 8)
        parts.append(text(family, 10, y + cell / 2 + 8, 22, "#ffffff", NAVY, 4, anchor="start"))
        for j, c in enumerate(members):
            parts.append(tag("image", x=label_w + j * cell + SHEET_GAP / 2,
                             y=y + SHEET_GAP / 2, width=size, height=size,
                             href=embedded(files(c.name))))
    return document(round(w), round(h), "".join(parts))


def previews(files, layouts):
    """(file name, svg) of every build/contact picture."""
    shots = contact_sheets(files)
    for h, label in ((1280.0, "1280"), (800 * 4 / 3, "3x4"), (800 * 21 / 9, "9x21")):
        shots += [(f"home_{label}.png", home(files, h)),
                  (f"single_{label}.png", one_player(files, layouts, h)),
                  (f"duel_{label}.png", duel(files, layouts, h)),
                  (f"corners_{label}.png", corners(files, layouts, h))]
    shots += [("single_result.png", one_player(files, layouts, 1422.2, "result")),
              ("single_pause.png", one_player(files, layouts, 1422.2, "pause")),
              ("splash_9x16.png", splash(files, 1422.2))]
    return shots


def write_previews(files, layouts, folder):
    os.makedirs(folder, exist_ok=True)
    render_all([(svg, os.path.join(folder, name), None) for name, svg in previews(files, layouts)])

