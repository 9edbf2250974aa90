"""A tiny SVG writer: a document with its own defs and unique ids."""


def attrs(**values):
    parts = []
    for key, value in values.items():
        if value is None:
            continue
        name = key.rstrip("_").replace("_", "-")
        if isinstance(value, float):
            value = f"{value:.2f}".rstrip("0").rstrip(".")
        parts.append(f'{name}="{value}"')
    return " ".join(parts)


def tag(name, content="", **values):
    head = f"<{name} {attrs(**values)}".rstrip()
    if content:
        return f"{head}>{content}</{name}>"
    return f"{head}/>"


def escape(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


class Svg:
    """Collects defs and body elements; ids are numbered in creation order so output is stable."""

    def __init__(self, width, height):
        self.width = width
        self.height = height
        self.defs = []
        self.body = []
        self.next_id = 0

    def new_id(self, prefix):
        self.next_id += 1
        return f"{prefix}{self.next_id}"

    def add(self, *elements):
        self.body.extend(elements)

    def define(self, element):
        self.defs.append(element)

    def linear(self, stops, x1=0, y1=0, x2=0, y2=1, units=None):
        """stops: (offset, colour, opacity). Returns a url() reference."""
        gid = self.new_id("g")
        content = "".join(
            tag("stop", offset=f"{o}", stop_color=c, stop_opacity=f"{a}") for o, c, a in stops)
        self.define(tag("linearGradient", content, id=gid, x1=f"{x1}", y1=f"{y1}",
                        x2=f"{x2}", y2=f"{y2}", gradientUnits=units))
        return f"url(#{gid})"

    def radial(self, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None, units=None):
        gid = self.new_id("g")
        content = "".join(
            tag("stop", offset=f"{o}", stop_color=c, stop_opacity=f"{a}") for o, c, a in stops)
        self.define(tag("radialGradient", content, id=gid, cx=f"{cx}", cy=f"{cy}", r=f"{r}",
                        fx=None if fx is None else f"{fx}", fy=None if fy is None else f"{fy}",
                        gradientUnits=units))
        return f"url(#{gid})"

    def clip(self, *shapes):
        cid = self.new_id("c")
        self.define(tag("clipPath", "".join(shapes), id=cid))
        return f"url(#{cid})"

    def filter(self, content):
        fid = self.new_id("f")
        self.define(tag("filter", content, id=fid, x="-20%", y="-20%", width="140%",
                        height="140%"))
        return f"url(#{fid})"

    def text(self):
        head = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{self.width}" '
                f'height="{self.height}" viewBox="0 0 {self.width} {self.height}">')
        return head + "<defs>" + "".join(self.defs) + "</defs>" + "".join(self.body) + "</svg>\n"
