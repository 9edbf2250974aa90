"""Fish and fish-like creatures, drawn facing left on a 200 x 200 canvas."""

import math

import curves
from palette import WHITE


def barracuda(p):
    p.fin("M150,100 L190,70 L178,100 L190,132 Z")
    p.fin("M74,82 L88,54 L106,80 Z")
    p.fin("M124,84 L138,62 L150,90 Z")
    p.fin("M106,118 L120,140 L132,114 Z")
    p.body("M6,108 C24,82 60,74 100,76 C132,78 150,86 162,95 L162,107 "
           "C150,117 130,124 100,124 C60,126 28,122 6,108 Z")
    p.fin("M52,106 L76,124 L80,104 Z")
    p.stroke("M8,108 L44,104", 3)
    p.raw('<path d="M18,107 l4,-5 l4,5 l4,-5 l4,5" fill="none" stroke="#ffffff" '
          'stroke-width="2.5" stroke-linejoin="round"/>')
    p.eye(36, 94, 8)


def bullhead(p):
    p.fin("M156,98 C172,82 188,78 194,84 C190,100 190,110 194,122 C186,128 172,120 156,110 Z")
    p.fin("M84,66 C100,40 130,50 142,82 Z")
    p.body("M18,110 C16,76 44,58 80,60 C112,62 142,80 166,94 L166,112 C140,124 104,142 72,142 "
           "C40,142 20,132 18,110 Z", angle=8)
    p.fin("M70,118 C78,146 104,150 108,130 Z")
    p.stroke("M24,120 C10,128 6,142 14,152", 4)
    p.stroke("M34,126 C28,140 30,152 38,158", 4)
    p.stroke("M20,116 C34,124 46,124 56,118", 4)
    p.eye(50, 88, 10)
    p.eye(74, 84, 8)


def circlefish(p):
    p.fin("M142,100 L184,70 C176,90 176,110 184,130 Z")
    p.fin("M64,50 C84,24 120,30 132,60 Z")
    p.fin("M64,150 C84,176 120,170 132,140 Z")
    p.body("M30,100 C30,62 60,40 92,40 C126,40 152,66 152,100 C152,134 126,160 92,160 "
           "C60,160 30,138 30,100 Z")
    p.fin("M92,104 C108,96 122,100 126,112 C114,120 100,118 92,104 Z")
    p.shine(70, 66, 18, 9)
    p.stroke("M30,110 C38,116 44,116 48,110", 4)
    p.eye(64, 88, 12)


def salmon(p):
    p.fin("M150,100 L186,74 C180,92 180,108 186,126 Z")
    p.fin("M82,74 C92,50 116,54 122,76 Z")
    p.fin("M134,82 L144,72 L148,88 Z")
    p.fin("M100,126 C108,142 124,140 126,124 Z")
    p.body("M14,100 C28,76 62,68 96,70 C124,72 146,86 160,98 L160,104 C146,116 124,130 96,130 "
           "C62,132 28,124 14,100 Z")
    p.accent("M22,108 C44,120 72,126 100,126 C124,126 142,116 156,104 C130,112 70,116 22,108 Z",
             WHITE, opacity=0.7)
    p.fin("M60,106 L84,120 L88,104 Z")
    p.stroke("M56,84 C62,96 62,108 56,118", 4)
    p.stroke("M14,100 C22,104 28,104 34,100", 3.5)
    p.eye(36, 92, 8)


def saury(p):
    p.fin("M154,96 L190,70 L178,100 L190,128 Z")
    p.fin("M112,82 L124,66 L132,86 Z")
    p.fin("M112,116 L124,132 L132,112 Z")
    for x in (138, 147):
        p.fin(f"M{x},86 l5,-9 l4,10 Z")
        p.fin(f"M{x},112 l5,9 l4,-10 Z")
    p.body("M4,100 L32,95 C52,82 90,80 120,84 C140,86 152,92 160,95 L160,105 C150,110 136,116 "
           "118,116 C90,120 52,118 32,106 L4,102 Z")
    p.fin("M58,104 L80,118 L84,104 Z")
    p.stroke("M4,101 L34,101", 2.5)
    p.eye(42, 96, 7)


def pipefish(p):
    # A seahorse's straight cousin: ringed body, horse-like head with a long tube snout and a
    # little fan of a tail.
    centre = curves.wave(66, 172, 100, 18, 0.85, phase=0.2)
    rings = 11

    def width(t):
        return 38 - 22 * t + 3 * abs(math.cos(t * rings * math.pi))
    tx, ty = centre(1)
    p.fin(f"M{tx - 4:.1f},{ty:.1f} C{tx + 6:.1f},{ty - 24:.1f} {tx + 24:.1f},{ty - 20:.1f} "
          f"{tx + 22:.1f},{ty:.1f} C{tx + 24:.1f},{ty + 20:.1f} {tx + 6:.1f},{ty + 24:.1f} "
          f"{tx - 4:.1f},{ty:.1f} Z", fill=p.family.dark)
    dx, dy = centre(0.42)
    p.fin(f"M{dx - 18:.1f},{dy - 10:.1f} C{dx - 14:.1f},{dy - 34:.1f} {dx + 12:.1f},"
          f"{dy - 34:.1f} {dx + 16:.1f},{dy - 10:.1f} Z", fill=p.family.dark)
    p.body(curves.tube(centre, width), angle=35)
    for i in range(1, rings):
        t = (i + 0.5) / rings
        x, y = centre(t)
        half = width(t) / 2
        p.stroke(f"M{x:.1f},{y - half + 1.5:.1f} L{x:.1f},{y + half - 1.5:.1f}", 2.5)
    hx, hy = centre(0)
    p.body(f"M{hx + 8:.1f},{hy - 20:.1f} C{hx - 4:.1f},{hy - 30:.1f} {hx - 22:.1f},{hy - 24:.1f} "
           f"{hx - 28:.1f},{hy - 8:.1f} L{hx - 58:.1f},{hy - 6:.1f} C{hx - 63:.1f},{hy - 4:.1f} "
           f"{hx - 63:.1f},{hy + 5:.1f} {hx - 58:.1f},{hy + 7:.1f} L{hx - 26:.1f},{hy + 10:.1f} "
           f"C{hx - 18:.1f},{hy + 22:.1f} {hx - 2:.1f},{hy + 24:.1f} {hx + 8:.1f},{hy + 18:.1f} Z",
           angle=0)
    p.eye(hx - 12, hy - 6, 8)


def seaeel(p):
    centre = curves.wave(12, 190, 104, 20, 1.05, phase=0.4)
    width = curves.round_head(48, head=0.14, tail=0.12)
    p.body(curves.tube(lambda t: (centre(t)[0], centre(t)[1] - 9),
                       lambda t: width(t) * 0.9 if 0.2 < t < 0.98 else 0),
           patterned=False, shaded=False, fill=p.family.dark)
    p.body(curves.tube(centre, width), angle=-5)
    x, y = centre(0.06)
    p.stroke(f"M{x - 18:.1f},{y + 8:.1f} C{x - 8:.1f},{y + 12:.1f} {x + 2:.1f},{y + 12:.1f} "
             f"{x + 10:.1f},{y + 6:.1f}", 3.5)
    p.eye(x - 4, y - 8, 8)


def shark(p):
    # Tall dorsal fin, a tail whose upper lobe is the longer one, a pointed snout and teeth.
    p.fin("M146,98 C160,84 172,60 184,34 C186,66 180,88 172,104 C178,116 184,128 190,140 "
          "C172,134 156,122 146,112 Z")
    p.fin("M70,80 C80,62 90,42 104,22 C108,44 112,64 120,82 Z")
    p.fin("M128,88 L138,74 L144,92 Z")
    p.body("M4,104 C18,88 52,76 96,78 C126,80 146,90 160,100 L160,108 C146,118 124,128 92,128 "
           "C52,128 20,120 4,104 Z")
    p.accent("M8,107 C22,120 56,128 92,126 C120,124 142,116 156,108 C118,118 50,118 8,107 Z",
             WHITE)
    p.fin("M66,118 C70,140 80,156 96,164 C96,146 98,132 104,122 Z")
    for x in (60, 68, 76):
        p.stroke(f"M{x},94 C{x + 3},102 {x + 3},108 {x},114", 3)
    p.raw('<path d="M12,110 C20,116 30,118 40,114 L36,111 L33,115 L30,111 L27,116 L24,111 '
          'L21,115 L18,110 Z" fill="#ffffff" stroke="#1b2a3a" stroke-width="2" '
          'stroke-linejoin="round"/>')
    p.eye(34, 96, 6)


def whale(p):
    p.fin("M148,76 C150,50 170,40 192,44 C182,54 176,60 170,70 C182,68 190,74 194,84 "
          "C178,84 164,88 156,96 Z")
    p.body("M8,112 C8,74 44,58 84,62 C118,66 142,80 156,94 C166,104 166,118 154,130 "
           "C134,148 96,152 60,148 C28,144 8,134 8,112 Z", angle=5)
    p.accent("M12,122 C24,142 60,150 96,148 C124,146 144,138 154,128 C120,136 56,138 12,122 Z",
             WHITE)
    for y in (132, 138):
        p.stroke(f"M30,{y} C70,{y + 8} 110,{y + 6} 140,{y - 2}", 2.5)
    p.fin("M70,120 C76,146 100,152 104,128 Z")
    p.stroke("M10,114 C22,118 34,118 44,112", 4)
    p.stroke("M62,58 C58,44 50,38 44,34", 4)
    p.stroke("M66,56 C68,42 76,34 84,30", 4)
    p.eye(40, 96, 8)


def dolphin(p):
    p.fin("M148,70 C160,52 176,44 192,46 C184,58 178,66 174,74 C184,78 190,86 192,96 "
          "C176,94 160,88 152,84 Z")
    p.fin("M82,62 C92,38 112,34 118,36 C108,48 106,58 108,68 Z")
    p.body("M6,112 C14,104 24,102 34,100 C44,80 76,64 110,66 C134,68 150,78 160,84 "
           "L154,92 C140,88 124,90 112,100 C96,116 72,128 48,128 C34,128 22,124 14,120 "
           "C10,118 6,116 6,112 Z", angle=-10)
    p.accent("M18,120 C34,128 60,128 82,120 C96,114 106,106 112,100 C96,110 70,118 50,118 "
             "C36,118 26,118 18,120 Z", WHITE)
    p.fin("M66,118 C62,138 70,152 80,150 C80,138 84,128 90,118 Z")
    p.stroke("M8,113 C16,116 24,114 32,110", 3.5)
    p.eye(44, 98, 7)


def fishbone(p):
    p.body("M8,100 C14,70 40,60 62,62 L66,138 C40,140 14,130 8,100 Z", angle=0)
    p.limb("M62,100 L166,100", 8)
    for i, x in enumerate((80, 98, 116, 134, 150)):
        h = 34 - i * 4
        p.limb(f"M{x},100 C{x - 6},{100 - h * 0.6} {x - 4},{100 - h} {x + 2},{100 - h - 4}", 6)
        p.limb(f"M{x},100 C{x - 6},{100 + h * 0.6} {x - 4},{100 + h} {x + 2},{100 + h + 4}", 6)
    p.body("M160,100 L190,72 C184,90 184,110 190,128 Z", angle=90, centre=(176, 100))
    p.raw(f'<circle cx="34" cy="90" r="9" fill="#1b2a3a"/>')
    p.stroke("M12,108 L30,112", 3.5)
