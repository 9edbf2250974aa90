"""The game's own digit shapes: thick rounded strokes drawn edge to edge of their box.

A font's digits leave a "1" a narrow stem in the middle of a wide place, so side by side in
fixed slots "21" reads as "2 1". These glyphs all fill the box they are given: the 1 has a flag
and a foot as wide as the other digits, so any two of them stand the same distance apart.
Coordinates are fractions of the box, y downward.
"""

from svgkit import tag

GLYPHS = {
    0: "M0.5,0 C0.9,0 1,0.22 1,0.5 C1,0.78 0.9,1 0.5,1 C0.1,1 0,0.78 0,0.5 C0,0.22 0.1,0 0.5,0 Z",
    1: "M0.14,0.22 L0.56,0 L0.56,1 M0.1,1 L0.98,1",
    2: "M0.02,0.24 C0.08,0.06 0.28,0 0.5,0 C0.8,0 0.98,0.12 0.98,0.3 C0.98,0.5 0.7,0.62 "
       "0.02,1 L1,1",
    3: "M0.02,0.14 C0.14,0.03 0.32,0 0.5,0 C0.82,0 0.98,0.1 0.98,0.26 C0.98,0.42 0.78,0.48 "
       "0.44,0.48 C0.84,0.48 1,0.58 1,0.74 C1,0.92 0.8,1 0.5,1 C0.3,1 0.12,0.96 0,0.86",
    4: "M0.74,1 L0.74,0 L0,0.7 L1,0.7",
    5: "M0.94,0 L0.1,0 L0.04,0.46 C0.2,0.39 0.34,0.37 0.5,0.37 C0.84,0.37 1,0.5 1,0.69 "
       "C1,0.9 0.8,1 0.5,1 C0.3,1 0.12,0.95 0,0.86",
    6: "M0.9,0.06 C0.76,0.01 0.64,0 0.52,0 C0.16,0 0,0.28 0,0.62 C0,0.88 0.2,1 0.5,1 C0.8,1 1,0.88 "
       "1,0.67 C1,0.46 0.8,0.37 0.5,0.37 C0.26,0.37 0.06,0.46 0,0.6",
    7: "M0,0 L1,0 C0.72,0.28 0.48,0.6 0.42,1",
    8: "M0.5,0.46 C0.17,0.46 0.04,0.36 0.04,0.23 C0.04,0.08 0.22,0 0.5,0 C0.78,0 0.96,0.08 0.96,0.23 "
       "C0.96,0.36 0.83,0.46 0.5,0.46 C0.15,0.46 0,0.57 0,0.73 C0,0.9 0.2,1 0.5,1 C0.8,1 1,0.9 "
       "1,0.73 C1,0.57 0.85,0.46 0.5,0.46 Z",
}

def glyph_path(digit, x, y, w, h):
    """The digit's centre line scaled into the box (x, y, w, h), and its turn: a 9 is a 6
    turned half round."""
    if digit == 9:
        return glyph_path(6, x, y, w, h)[0], f"rotate(180 {x + w / 2:.2f} {y + h / 2:.2f})"
    words = GLYPHS[digit].replace("M", " M ").replace("C", " C ").replace("L", " L ").replace(
        "Z", " Z ").split()
    out = []
    for word in words:
        if "," in word:
            fx, fy = (float(v) for v in word.split(","))
            out.append(f"{x + fx * w:.2f},{y + fy * h:.2f}")
        else:
            out.append(word)
    return " ".join(out), None


def digit_strokes(digit, box, stroke, fill, outline, outline_width):
    """The digit stroked `stroke` wide inside `box` (x, y, w, h, the outer edge of the ink),
    over an outline `outline_width` wider all round."""
    x, y, w, h = box
    inset = stroke / 2 + outline_width
    d, turn = glyph_path(digit, x + inset, y + inset, w - 2 * inset, h - 2 * inset)
    line = dict(fill="none", stroke_linecap="round", stroke_linejoin="round", transform=turn)
    return (tag("path", d=d, stroke=outline, stroke_width=stroke + 2 * outline_width, **line)
            + tag("path", d=d, stroke=fill, stroke_width=stroke, **line))
