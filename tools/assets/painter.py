"""The shared look of every creature: outline, shading, pattern, fins and eyes."""

from palette import FAMILIES, INK, WHITE
from patterns import shapes as pattern_shapes
from svgkit import Svg, tag

SIZE = 200
OUTLINE = 5


class Painter:
    """Draws one creature picture in one colour family and one pattern."""

    def __init__(self, colour, pattern):
        self.family = FAMILIES[colour]
        self.pattern = pattern
        self.svg = Svg(SIZE, SIZE)
        self.parts = []
        self.turn = 0
        self.shade = self.svg.linear([(0, "#ffffff", 0.45), (0.45, "#ffffff", 0),
                                      (0.6, "#000000", 0), (1, "#000000", 0.28)])

    def body(self, d, angle=0, centre=(100, 100), fill=None, shaded=True, patterned=True):
        """A surface in the family colour, carrying the pattern and the shading."""
        clip = self.svg.clip(tag("path", d=d))
        inner = ""
        if patterned:
            inner = pattern_shapes(self.pattern, self.family.pattern, angle, centre)
        if shaded:
            inner += tag("rect", x="0", y="0", width=SIZE, height=SIZE, fill=self.shade)
        self.parts.append(tag("path", d=d, fill=fill or self.family.base))
        if inner:
            self.parts.append(tag("g", inner, clip_path=clip))
        self.outline(d)

    def fin(self, d, fill=None, opacity=None):
        """A fin or limb: the family's light or dark tone, outlined, without the pattern."""
        self.parts.append(tag("path", d=d, fill=fill or self.family.light, fill_opacity=opacity))
        self.outline(d)

    def accent(self, d, fill, shaded=False, opacity=None):
        """A part in its own colour (belly, metal, glass), outlined."""
        self.parts.append(tag("path", d=d, fill=fill, fill_opacity=opacity))
        if shaded:
            clip = self.svg.clip(tag("path", d=d))
            self.parts.append(tag("g", tag("rect", x="0", y="0", width=SIZE, height=SIZE,
                                           fill=self.shade), clip_path=clip))
        self.outline(d)

    def outline(self, d, width=OUTLINE):
        self.parts.append(tag("path", d=d, fill="none", stroke=self.family.outline,
                              stroke_width=width, stroke_linejoin="round", stroke_linecap="round"))

    def stroke(self, d, width=4, colour=None, cap="round"):
        """A plain line (mouth, gill, whisker) in the outline colour."""
        self.parts.append(tag("path", d=d, fill="none", stroke=colour or self.family.outline,
                              stroke_width=width, stroke_linecap=cap, stroke_linejoin="round"))

    def limb(self, d, width=10):
        """A thick outlined line (leg, antenna, tentacle) in the family's dark tone."""
        self.stroke(d, width + 5)
        self.stroke(d, width, self.family.dark)

    def eye(self, x, y, r=8, look=(-0.25, 0)):
        px, py = x + look[0] * r, y + look[1] * r
        self.parts.append(tag("circle", cx=x, cy=y, r=r, fill=WHITE, stroke=self.family.outline,
                              stroke_width="3"))
        self.parts.append(tag("circle", cx=f"{px:.1f}", cy=f"{py:.1f}", r=f"{r * 0.55:.1f}",
                              fill=INK))
        self.parts.append(tag("circle", cx=f"{px - r * 0.2:.1f}", cy=f"{py - r * 0.22:.1f}",
                              r=f"{r * 0.2:.1f}", fill="#ffffff"))

    def shine(self, cx, cy, rx, ry, angle=-30):
        """A soft highlight that makes a surface look round and glossy."""
        self.parts.append(tag("ellipse", cx=cx, cy=cy, rx=rx, ry=ry, fill="#ffffff",
                              fill_opacity="0.45", transform=f"rotate({angle} {cx} {cy})"))

    def raw(self, element):
        self.parts.append(element)

    def text(self):
        # Everything stays inside the picture's inscribed circle, so a creature turned to any
        # angle never reaches further than half the picture size from its centre.
        clip = self.svg.clip(tag("circle", cx=SIZE / 2, cy=SIZE / 2, r=SIZE / 2 - 1))
        turned = tag("g", "".join(self.parts), transform=f"rotate({self.turn} 100 100)")
        self.svg.add(tag("g", turned, clip_path=clip))
        return self.svg.text()
