"""Building blocks of the game's screen pictures: outlined text, panels, round buttons, icons."""

from svgkit import Svg, escape, tag

TITLE_FONT = ("Lobster Two", "700", "italic")
LABEL_FONT = ("Dosis", "800", "normal")
FONTS = (TITLE_FONT, LABEL_FONT)

NAVY = "#12395c"
DEEP = "#0b2a47"
CREAM = "#fff7e3"
GOLD = "#ffcf3f"
GOLD_DARK = "#c27c00"
TEAL = "#21708e"
CORAL = "#ff6f5b"
LEAF = "#49c46a"


def text(content, x, y, size, fill, outline=None, width=0, font=LABEL_FONT, anchor="middle",
         opacity=None):
    """Text with its outline drawn underneath, so the letters keep their full shape."""
    family, weight, style = font
    common = dict(x=x, y=y, font_family=family, font_weight=weight, font_style=style,
                  font_size=size, text_anchor=anchor)
    parts = []
    if outline:
        parts.append(tag("text", escape(content), fill=outline, stroke=outline,
                         stroke_width=width, stroke_linejoin="round", **common))
    parts.append(tag("text", escape(content), fill=fill, fill_opacity=opacity, **common))
    return "".join(parts)


def panel(svg, x, y, w, h, r, top, bottom, border, border_width=8, highlight=True):
    """A rounded board with a vertical gradient and, unless the board carries words across its
    upper part, a soft inner highlight."""
    fill = svg.linear([(0, top, 1), (1, bottom, 1)])
    inset = border_width / 2
    board = tag("rect", x=x + inset, y=y + inset, width=w - 2 * inset, height=h - 2 * inset,
                rx=r, fill=fill, stroke=border, stroke_width=border_width)
    if not highlight:
        return board
    return board + tag("rect", x=x + border_width + 4, y=y + border_width + 4,
                       width=w - 2 * border_width - 8, height=h * 0.28, rx=r * 0.7,
                       fill="#ffffff", fill_opacity="0.12")


def round_button(svg, cx, cy, r, light, dark, rim="#ffffff"):
    fill = svg.radial([(0, light, 1), (1, dark, 1)], cx=0.4, cy=0.35, r=0.7)
    return (tag("circle", cx=cx, cy=cy, r=r, fill=NAVY)
            + tag("circle", cx=cx, cy=cy, r=r - 5, fill=fill, stroke=rim, stroke_width=5)
            + tag("ellipse", cx=cx - r * 0.18, cy=cy - r * 0.45, rx=r * 0.5, ry=r * 0.22,
                  fill="#ffffff", fill_opacity="0.35"))


def pill_button(svg, x, y, w, h, light, dark, label, size, offset=0):
    fill = svg.linear([(0, light, 1), (1, dark, 1)])
    r = h / 2
    return (tag("rect", x=x, y=y, width=w, height=h, rx=r, fill=NAVY)
            + tag("rect", x=x + 5, y=y + 5 + offset, width=w - 10, height=h - 10 - abs(offset),
                  rx=r - 5, fill=fill, stroke="#ffffff", stroke_width=4)
            + tag("rect", x=x + 18, y=y + 12 + offset, width=w - 36, height=(h - 20) * 0.32,
                  rx=(h - 20) * 0.16, fill="#ffffff", fill_opacity="0.3")
            + text(label, x + w / 2, y + h / 2 + size * 0.36 + offset / 2, size, "#ffffff", NAVY,
                   7))


def bubble_dots(items):
    """Small decorative bubbles: items of (x, y, r)."""
    return "".join(tag("circle", cx=x, cy=y, r=r, fill="#ffffff", fill_opacity="0.25",
                       stroke="#ffffff", stroke_opacity="0.7", stroke_width=2) for x, y, r in items)


def document(w, h, *parts):
    svg = Svg(w, h)
    for part in parts:
        svg.add(part(svg) if callable(part) else part)
    return svg.text()
