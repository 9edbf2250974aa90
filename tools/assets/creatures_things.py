"""Sea objects a diver might lose, drawn on a 200 x 200 canvas."""

import math

from palette import CORK, CORK_DARK, GLASS, INK, METAL, METAL_DARK, PAPER, WHITE


def ring_path(cx, cy, r):
    return (f"M{cx - r},{cy} a{r},{r} 0 1,0 {2 * r},0 a{r},{r} 0 1,0 {-2 * r},0 Z")


def compass(p):
    p.accent(ring_path(100, 22, 11) + ring_path(100, 22, 5), METAL)
    p.body(ring_path(100, 110, 78) + ring_path(100, 110, 52), angle=45)
    p.accent(ring_path(100, 110, 52), WHITE)
    for i in range(16):
        a = i * math.pi / 8
        r0 = 40 if i % 4 == 0 else 45
        p.stroke(f"M{100 + r0 * math.sin(a):.1f},{110 - r0 * math.cos(a):.1f} "
                 f"L{100 + 49 * math.sin(a):.1f},{110 - 49 * math.cos(a):.1f}", 3, INK)
    p.accent("M100,66 L112,110 L100,154 L88,110 Z", METAL_DARK)
    p.accent("M100,66 L112,110 L88,110 Z", p.family.dark)
    p.raw('<circle cx="100" cy="110" r="6" fill="#1b2a3a"/>')
    p.shine(70, 70, 16, 7, angle=-45)


def corkhoop(p):
    p.body(ring_path(100, 100, 84) + ring_path(100, 100, 42), angle=45)
    for i in range(4):
        a = math.pi / 4 + i * math.pi / 2
        x0, y0 = 100 + 38 * math.cos(a), 100 + 38 * math.sin(a)
        x1, y1 = 100 + 88 * math.cos(a), 100 + 88 * math.sin(a)
        p.stroke(f"M{x0:.1f},{y0:.1f} L{x1:.1f},{y1:.1f}", 9, INK)
        p.stroke(f"M{x0:.1f},{y0:.1f} L{x1:.1f},{y1:.1f}", 5, PAPER)
    p.shine(62, 48, 18, 8, angle=-45)


def divingsuit(p):
    p.accent("M56,148 L144,148 L156,184 L44,184 Z", METAL, shaded=True)
    for x in (60, 84, 116, 140):
        p.raw(f'<circle cx="{x}" cy="170" r="4.5" fill="{METAL_DARK}"/>')
    p.accent("M92,22 L108,22 L108,36 L92,36 Z", METAL_DARK)
    p.body(ring_path(100, 92, 62), angle=0)
    p.accent(ring_path(100, 98, 34), METAL, shaded=True)
    p.accent(ring_path(100, 98, 24), GLASS)
    p.stroke("M88,92 L112,92 M100,80 L100,116", 3.5)
    for x in (44, 156):
        p.accent(ring_path(x, 92, 12), GLASS)
    p.shine(74, 54, 18, 8)
    p.shine(92, 88, 6, 3)


def driftbottle(p):
    # A message in a bottle: round body, sloping shoulders, a long neck and its cork.
    p.turn = -40
    p.accent("M88,14 L112,14 L110,38 L90,38 Z", CORK)
    p.stroke("M90,22 L110,22 M90,30 L110,30", 3, CORK_DARK)
    d = ("M88,36 L112,36 L112,40 L108,44 L108,70 C108,80 146,88 148,116 L148,170 "
         "C148,180 140,186 130,186 L70,186 C60,186 52,180 52,170 L52,116 C54,88 92,80 92,70 "
         "L92,44 L88,40 Z")
    p.body(d, angle=0)
    p.accent("M72,112 C72,106 128,106 128,112 L128,162 C128,168 72,168 72,162 Z", PAPER)
    p.accent("M66,110 C66,104 80,104 80,110 L80,164 C80,170 66,170 66,164 Z", PAPER)
    p.stroke("M86,124 L118,124 M86,136 L120,136 M86,148 L114,148", 3, "#b38a4a")
    p.stroke("M68,140 L134,140", 4, "#d94a3a")
    p.shine(64, 150, 5, 26, angle=0)
    p.shine(98, 56, 3, 12, angle=0)


def flashlight(p):
    p.turn = 35
    p.raw('<path d="M44,86 L44,114 L2,146 L2,54 Z" fill="#fff6b0" fill-opacity="0.75"/>')
    p.accent("M44,72 L78,84 L78,116 L44,128 Z", METAL, shaded=True)
    p.accent("M38,72 C46,72 50,86 50,100 C50,114 46,128 38,128 C32,128 30,114 30,100 "
             "C30,86 32,72 38,72 Z", "#fff3a0")
    p.body("M78,82 L172,82 C180,82 186,90 186,100 C186,110 180,118 172,118 L78,118 Z")
    p.accent("M110,74 L130,74 L130,84 L110,84 Z", INK)
    p.accent("M164,80 L172,80 L172,120 L164,120 Z", METAL)
    p.shine(130, 92, 30, 4, angle=0)


def flipper(p):
    p.turn = -25
    p.stroke("M74,40 C62,12 138,12 126,40", 8, INK)
    blade = ("M70,44 C70,28 130,28 130,44 L134,86 L158,164 C160,174 152,180 144,178 "
             "C130,174 116,172 100,172 C84,172 70,174 56,178 C48,180 40,174 42,164 L66,86 Z")
    p.body(blade, angle=90)
    p.accent("M78,44 C80,36 120,36 122,44 C122,56 116,64 100,64 C84,64 78,56 78,44 Z", "#26323f")
    for x in (66, 134):
        p.stroke(f"M{x},90 L{x + (x - 100) * 0.65:.0f},168", 9, p.family.dark)
    p.stroke("M100,96 L100,166", 4, p.family.dark)
    p.shine(84, 118, 6, 26, angle=15)


def glove(p):
    d = ("M64,190 L62,132 C50,118 30,100 26,88 C22,76 34,70 44,78 L64,100 L62,46 "
         "C62,34 78,34 80,46 L84,96 L88,30 C88,18 106,18 106,30 L106,96 L114,38 C116,26 132,28 "
         "132,40 L126,102 L138,58 C140,46 156,50 154,62 L142,132 L140,190 Z")
    p.body(d, angle=0)
    p.accent("M60,164 L144,164 L142,192 L60,192 Z", INK, opacity=0.85)
    p.shine(96, 70, 6, 22, angle=0)


def goggles(p):
    p.stroke("M12,96 C4,60 196,60 188,96", 14, INK)
    frame = ("M22,100 C22,68 50,58 78,64 C88,66 92,72 100,72 C108,72 112,66 122,64 "
             "C150,58 178,68 178,100 C178,132 154,146 126,138 C112,134 108,124 100,124 "
             "C92,124 88,134 74,138 C46,146 22,132 22,100 Z")
    p.body(frame, angle=0)
    for cx in (62, 138):
        lens = (f"M{cx - 30},{102} C{cx - 30},{80} {cx - 12},{76} {cx},{78} "
                f"C{cx + 14},{80} {cx + 30},{84} {cx + 30},{104} C{cx + 30},{122} {cx + 10},{126} "
                f"{cx},{124} C{cx - 16},{126} {cx - 30},{120} {cx - 30},{102} Z")
        p.accent(lens, GLASS)
        p.shine(cx - 10, 92, 10, 5)


def oxygentank(p):
    p.accent("M82,24 L118,24 L118,40 L82,40 Z", METAL_DARK)
    p.accent("M90,10 L110,10 L110,26 L90,26 Z", METAL, shaded=True)
    p.stroke("M110,18 C150,12 168,40 156,70", 6, INK)
    p.body("M62,70 C62,46 80,36 100,36 C120,36 138,46 138,70 L138,172 C138,184 128,192 116,192 "
           "L84,192 C72,192 62,184 62,172 Z", angle=0)
    p.accent("M58,96 L142,96 L142,112 L58,112 Z", INK, opacity=0.85)
    p.shine(78, 120, 7, 34, angle=0)


def shorts(p):
    d = ("M36,48 L164,48 L180,150 C164,160 134,162 116,154 L104,96 L96,96 L84,154 "
         "C66,162 36,160 20,150 Z")
    p.body(d, angle=90)
    p.accent("M34,30 L166,30 L166,52 L34,52 Z", p.family.dark)
    p.stroke("M100,50 C94,64 86,70 78,74 M100,50 C106,64 114,70 122,74", 4, WHITE)
    p.shine(60, 80, 8, 18, angle=15)


def alarm_clock(p):
    p.accent("M40,56 C34,34 52,16 74,24 Z", METAL, shaded=True)
    p.accent("M160,56 C166,34 148,16 126,24 Z", METAL, shaded=True)
    p.limb("M56,168 L44,188", 8)
    p.limb("M144,168 L156,188", 8)
    p.body(ring_path(100, 106, 74), angle=45)
    p.accent(ring_path(100, 106, 56), WHITE)
    for i in range(12):
        a = i * math.pi / 6
        p.stroke(f"M{100 + 46 * math.sin(a):.1f},{106 - 46 * math.cos(a):.1f} "
                 f"L{100 + 52 * math.sin(a):.1f},{106 - 52 * math.cos(a):.1f}", 4, INK)
    p.stroke("M100,106 L100,68", 7, INK)
    p.stroke("M100,106 L128,122", 7, p.family.dark)
    p.raw(f'<circle cx="100" cy="106" r="6" fill="{INK}"/>')
    p.shine(70, 66, 16, 7, angle=-40)
