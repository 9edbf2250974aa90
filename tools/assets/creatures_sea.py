"""Shellfish, soft creatures and plants, drawn on a 200 x 200 canvas."""

import math

import curves


def claw(p, x, y, flip):
    s = -1 if flip else 1
    p.fin(f"M{x},{y} C{x - s * 22},{y - 6} {x - s * 34},{y - 26} {x - s * 24},{y - 44} "
          f"C{x - s * 14},{y - 36} {x - s * 8},{y - 32} {x - s * 4},{y - 24} "
          f"C{x + s * 2},{y - 40} {x + s * 14},{y - 46} {x + s * 22},{y - 40} "
          f"C{x + s * 18},{y - 22} {x + s * 12},{y - 6} {x},{y} Z", fill=p.family.dark)


def crab(p):
    for side in (-1, 1):
        for i in range(3):
            x = 100 + side * (38 + i * 10)
            p.limb(f"M{x},{118 + i * 4} L{100 + side * (74 + i * 8)},{132 + i * 10} "
                   f"L{100 + side * (80 + i * 6)},{150 + i * 8}", 7)
        p.limb(f"M{100 + side * 30},104 L{100 + side * 52},78", 8)
    claw(p, 52, 80, False)
    claw(p, 148, 80, True)
    p.body("M40,120 C40,90 68,80 100,80 C132,80 160,90 160,120 C160,142 132,152 100,152 "
           "C68,152 40,142 40,120 Z")
    p.shine(78, 98, 16, 7)
    p.limb("M86,84 L82,66", 5)
    p.limb("M114,84 L118,66", 5)
    p.eye(82, 62, 8, look=(0, 0.1))
    p.eye(118, 62, 8, look=(0, 0.1))
    p.stroke("M88,130 C96,136 104,136 112,130", 4)


def lobster(p):
    p.stroke("M62,94 C40,60 30,36 14,26", 3.5)
    p.stroke("M62,102 C40,110 26,130 12,150", 3.5)
    for i in range(4):
        x = 80 + i * 12
        p.limb(f"M{x},96 L{x - 6},{70 - i * 2}", 5)
        p.limb(f"M{x},104 L{x - 6},{130 + i * 2}", 5)
    claw(p, 66, 86, False)
    p.fin("M66,114 C44,122 30,140 38,164 C50,152 56,148 62,148 C60,162 72,174 84,170 "
          "C80,150 78,134 74,116 Z", fill=p.family.dark)
    p.fin("M156,84 L194,70 L188,100 L194,130 L156,116 Z", fill=p.family.dark)
    p.body("M54,100 C54,80 72,74 92,76 L120,80 L160,86 L160,114 L120,120 L92,124 "
           "C72,126 54,120 54,100 Z")
    for x in (120, 134, 148):
        p.stroke(f"M{x},81 L{x},119", 3.5)
    p.shine(80, 88, 16, 6)
    p.eye(66, 90, 7)


def jellyfish(p):
    for i, x in enumerate((58, 78, 100, 122, 142)):
        wave = 10 if i % 2 else -10
        p.stroke(f"M{x},120 C{x + wave},142 {x - wave},160 {x + wave / 2},186", 9,
                 p.family.outline)
        p.stroke(f"M{x},120 C{x + wave},142 {x - wave},160 {x + wave / 2},186", 5,
                 p.family.light)
    p.fin("M72,118 C70,140 84,150 86,170 C96,156 104,156 114,170 C116,150 130,140 128,118 Z",
          opacity=0.9)
    p.body("M30,112 C30,62 62,30 100,30 C138,30 170,62 170,112 C160,124 150,116 142,124 "
           "C132,116 124,126 114,120 C106,128 94,128 86,120 C76,126 68,116 58,124 "
           "C50,116 40,124 30,112 Z")
    p.shine(66, 58, 20, 9)
    p.eye(80, 88, 9, look=(0, 0.1))
    p.eye(120, 88, 9, look=(0, 0.1))
    p.stroke("M92,104 C96,109 104,109 108,104", 3.5)


def octopus(p):
    arms = [(58, 110, 22, 170), (74, 118, 52, 186), (94, 122, 96, 192), (110, 122, 134, 186),
            (128, 118, 164, 170), (142, 108, 184, 138)]
    for x0, y0, x1, y1 in arms:
        mx = (x0 + x1) / 2
        p.stroke(f"M{x0},{y0} C{mx},{y0 + 30} {x1 + (8 if x1 > 100 else -8)},{y1 - 30} "
                 f"{x1},{y1} c4,-6 -2,-12 -8,-8", 21)
        p.stroke(f"M{x0},{y0} C{mx},{y0 + 30} {x1 + (8 if x1 > 100 else -8)},{y1 - 30} "
                 f"{x1},{y1} c4,-6 -2,-12 -8,-8", 14, p.family.dark)
    p.body("M40,96 C36,52 64,20 100,20 C136,20 164,52 160,96 C158,118 140,130 100,130 "
           "C60,130 42,118 40,96 Z")
    p.shine(72, 46, 18, 10)
    p.eye(80, 84, 11, look=(0, 0.15))
    p.eye(120, 84, 11, look=(0, 0.15))
    p.stroke("M92,108 C96,114 104,114 108,108", 4)


def mantaray(p):
    p.stroke("M100,140 C106,164 118,178 134,186", 7)
    p.stroke("M100,140 C106,164 118,178 134,186", 3, p.family.dark)
    p.body("M100,42 C112,42 122,50 128,60 C150,66 176,80 190,100 C170,112 146,122 126,132 "
           "C118,142 110,146 100,146 C90,146 82,142 74,132 C54,122 30,112 10,100 "
           "C24,80 50,66 72,60 C78,50 88,42 100,42 Z", angle=0)
    p.fin("M76,58 C70,42 74,30 82,26 C86,36 88,46 90,54 Z", fill=p.family.dark)
    p.fin("M124,58 C130,42 126,30 118,26 C114,36 112,46 110,54 Z", fill=p.family.dark)
    p.shine(80, 78, 20, 7, angle=-15)
    p.eye(82, 70, 7, look=(0, 0.2))
    p.eye(118, 70, 7, look=(0, 0.2))
    p.stroke("M90,96 C96,100 104,100 110,96", 3.5)


def seahorse(p):
    p.fin("M120,88 C140,84 150,96 148,112 C138,112 128,106 120,100 Z")
    p.body("M62,34 C78,22 104,24 112,42 C118,56 112,66 118,78 C128,98 130,122 118,140 "
           "C110,152 96,160 92,172 C90,184 104,190 112,180 C116,176 112,168 106,170 "
           "C96,176 94,164 102,156 C116,144 106,130 96,120 C86,108 82,90 88,72 "
           "C80,72 66,74 48,80 C34,84 28,76 38,70 C48,64 58,60 66,56 C60,50 58,42 62,34 Z",
           angle=90, centre=(100, 100))
    p.fin("M70,30 L74,16 L82,28 L90,16 L94,30 Z", fill=p.family.dark)
    for y in (92, 104, 116, 128):
        p.stroke(f"M{90 if y < 110 else 96},{y} L{108 if y < 110 else 114},{y + 2}", 3)
    p.eye(84, 46, 8)


def seaturtle(p):
    for x0, y0, x1, y1, x2, y2 in ((62, 72, 22, 46, 30, 80), (138, 72, 178, 46, 170, 80),
                                   (66, 136, 34, 160, 54, 162), (134, 136, 166, 160, 146, 162)):
        p.fin(f"M{x0},{y0} C{x1},{y1} {x1 - (4 if x1 < 100 else -4)},{y2} {x2},{y2 + 8} "
              f"C{(x0 + x2) / 2},{y2 + 4} {x0},{y0 + 14} {x0},{y0} Z")
    p.fin("M86,50 C84,26 94,16 100,16 C106,16 116,26 114,50 Z")
    p.fin("M92,154 L100,176 L108,154 Z")
    p.body("M100,46 C134,46 152,76 152,104 C152,136 128,158 100,158 C72,158 48,136 48,104 "
           "C48,76 66,46 100,46 Z")
    p.stroke("M100,70 L120,84 L116,112 L100,124 L84,112 L80,84 Z", 3.5)
    p.stroke("M100,70 L100,50 M120,84 L146,80 M116,112 L140,134 M84,112 L60,134 M80,84 "
             "L54,80 M100,124 L100,156", 3.5)
    p.shine(80, 70, 14, 7)
    p.eye(92, 30, 4.5, look=(0, -0.1))
    p.eye(108, 30, 4.5, look=(0, -0.1))


def starfish(p):
    import math
    points = []
    for i in range(10):
        angle = -math.pi / 2 + i * math.pi / 5
        r = 92 if i % 2 == 0 else 40
        points.append((100 + r * math.cos(angle), 104 + r * math.sin(angle)))
    d = f"M{points[0][0]:.1f},{points[0][1]:.1f} "
    for i in range(1, 11):
        x, y = points[i % 10]
        px, py = points[i - 1]
        cx, cy = (px + x) / 2, (py + y) / 2
        pull = 0.92 if i % 2 else 1.08
        d += f"Q{100 + (cx - 100) * pull:.1f},{104 + (cy - 104) * pull:.1f} {x:.1f},{y:.1f} "
    p.body(d + "Z", angle=30)
    p.shine(82, 70, 12, 6)
    p.eye(88, 96, 8, look=(0, 0.1))
    p.eye(112, 96, 8, look=(0, 0.1))
    p.stroke("M92,116 C96,121 104,121 108,116", 3.5)


def trepang(p):
    for angle in (-70, -35, 0, 35, 70):
        a = math.radians(180 + angle)
        x, y = 34 + 26 * math.cos(a), 104 + 26 * math.sin(a)
        p.stroke(f"M34,104 L{x:.1f},{y:.1f}", 9)
        p.stroke(f"M34,104 L{x:.1f},{y:.1f}", 5, p.family.light)
        p.raw(f'<circle cx="{x:.1f}" cy="{y:.1f}" r="5" fill="{p.family.light}" '
              f'stroke="{p.family.outline}" stroke-width="3"/>')
    body = ("M30,108 C24,86 42,72 66,74 C96,76 126,68 152,74 C178,80 188,100 178,118 "
            "C168,134 140,136 112,132 C84,128 60,138 42,132 C34,128 30,120 30,108 Z")
    p.body(body)
    for x, y in ((54, 74), (78, 74), (102, 71), (128, 69), (154, 74), (172, 86)):
        p.fin(f"M{x - 7},{y + 3} C{x - 5},{y - 10} {x + 5},{y - 10} {x + 7},{y + 3} Z",
              fill=p.family.dark)
    p.eye(48, 96, 6)


def worm(p):
    # A sea worm: a smooth ringed body in an S with a saddle band, no legs.
    centre = curves.wave(44, 172, 100, 26, 1.3, phase=math.pi / 2)
    width = curves.spindle(34, at=0.08, tip=0.3)
    p.body(curves.tube(centre, width), angle=90)
    for i in range(3, 18):
        t = i / 18
        if 0.26 < t < 0.4:
            continue
        x, y = centre(t)
        half = width(t) / 2 - 2
        p.stroke(f"M{x:.1f},{y - half:.1f} C{x + 4:.1f},{y - half / 2:.1f} {x + 4:.1f},"
                 f"{y + half / 2:.1f} {x:.1f},{y + half:.1f}", 2.5)
    saddle = curves.tube(lambda t: centre(0.27 + 0.12 * t), lambda t: width(0.27 + 0.12 * t) + 4)
    p.accent(saddle, p.family.dark)
    hx, hy = centre(0)
    p.body(f"M{hx - 22:.1f},{hy:.1f} a22,22 0 1,0 44,0 a22,22 0 1,0 -44,0 Z", angle=90)
    p.eye(hx - 8, hy - 5, 7)
    p.eye(hx + 9, hy - 7, 6)
    p.stroke(f"M{hx - 6:.1f},{hy + 9:.1f} C{hx - 1:.1f},{hy + 13:.1f} {hx + 5:.1f},"
             f"{hy + 13:.1f} {hx + 9:.1f},{hy + 8:.1f}", 3)


def conch(p):
    body = ("M118,12 C124,26 136,38 148,50 C160,62 174,80 174,106 C174,138 142,166 104,190 "
            "C96,176 86,168 72,160 C50,150 28,134 32,112 C36,92 50,80 64,70 "
            "C84,52 104,34 118,12 Z")
    p.body(body, angle=-20)
    p.accent("M72,100 C62,110 60,126 68,140 C78,154 92,164 102,182 C102,160 99,136 93,118 "
             "C88,106 80,100 72,100 Z", p.family.light)
    p.stroke("M94,112 C97,140 100,162 102,182", 3)
    p.stroke("M100,32 C112,38 124,38 134,34", 3.5)
    p.stroke("M84,52 C104,60 128,62 148,52", 3.5)
    p.stroke("M66,72 C96,86 140,88 170,80", 3.5)
    for x, y in ((138, 42), (156, 60), (170, 84)):
        p.fin(f"M{x - 8},{y + 6} L{x + 4},{y - 10} L{x + 8},{y + 8} Z", fill=p.family.light)
    p.shine(136, 112, 10, 20, angle=-20)


def hermitcrab(p):
    p.limb("M70,138 L40,160 L36,176", 6)
    p.limb("M84,144 L66,172 L68,186", 6)
    p.limb("M98,146 L98,176 L104,188", 6)
    shell = ("M68,132 C56,96 74,52 112,40 C150,28 182,56 178,92 C174,128 144,146 112,146 "
             "C92,146 74,142 68,132 Z")
    p.body(shell, angle=-20)
    p.stroke("M112,146 C98,120 102,92 124,80 C142,72 158,84 156,100 C154,114 140,118 132,108", 4)
    p.shine(102, 58, 14, 7)
    p.fin("M74,120 C54,116 40,124 38,138 C50,148 68,146 80,138 Z", fill=p.family.light)
    claw(p, 46, 124, False)
    p.limb("M58,120 L50,92", 4)
    p.limb("M66,118 L66,90", 4)
    p.eye(48, 88, 7)
    p.eye(66, 86, 7)


def hydrophyte(p):
    # Kelp: wavy ribbon blades on a holdfast, each blade held up by a round float.
    p.accent("M58,194 C60,178 78,170 100,170 C122,170 140,178 142,194 Z", "#9a8a78", shaded=True)
    blades = [(-1, 84, 150, 30), (1, 116, 138, 18), (-1, 92, 98, 14), (1, 104, 64, 6)]
    for side, x, y, lean in blades:
        stem = f"M100,176 C{100 + side * 6},{(176 + y) / 2} {x - side * 4},{y + 16} {x},{y}"
        p.stroke(stem, 8)
        p.stroke(stem, 4, p.family.dark)
    for side, x, y, lean in blades:
        tip_x, tip_y = x + side * (64 - lean), y - 58 + lean
        d = (f"M{x},{y} C{x + side * 30},{y - 4} {tip_x - side * 14},{tip_y + 30} {tip_x},{tip_y} "
             f"C{tip_x + side * 2},{tip_y + 10} {tip_x - side * 8},{tip_y + 22} "
             f"{tip_x - side * 4},{tip_y + 34} C{x + side * 40},{y + 24} {x + side * 16},{y + 16} "
             f"{x},{y} Z")
        p.body(d, angle=-side * 40, centre=(x + side * 30, y - 20))
        p.stroke(f"M{x},{y} C{x + side * 26},{y + 2} {tip_x - side * 16},{tip_y + 30} "
                 f"{tip_x - side * 3},{tip_y + 8}", 2.5)
        p.accent(f"M{x - 9},{y} a9,9 0 1,0 18,0 a9,9 0 1,0 -18,0 Z", p.family.light, shaded=True)


def waterplants(p):
    blades = [(70, "M70,190 C60,150 40,120 46,80 C50,60 44,40 36,28 C58,40 66,64 64,86 "
                   "C62,116 80,150 84,190 Z"),
              (130, "M118,190 C122,150 150,120 146,84 C144,60 152,40 164,30 C156,56 160,70 162,92 "
                    "C166,124 140,156 134,190 Z"),
              (100, "M88,190 C84,140 100,100 92,60 C90,40 96,22 104,12 C112,36 106,56 108,80 "
                    "C112,120 104,156 108,190 Z")]
    for x, d in blades:
        p.body(d, angle=80, centre=(x, 100))
    p.accent("M50,192 C56,174 80,168 100,170 C122,168 146,174 152,192 Z", "#9a8a78", shaded=True)
