"""Colour families of the catalogue and the neutral colours every drawing shares."""

from dataclasses import dataclass


@dataclass(frozen=True)
class Family:
    base: str
    light: str
    dark: str
    outline: str
    pattern: str


FAMILIES = {
    "red": Family("#ec4a3c", "#ff9c8c", "#b52222", "#5c1010", "#9e1a1a"),
    "blue": Family("#3d8ff0", "#9ad4ff", "#1f56b0", "#0f2a5c", "#17449a"),
    "purple": Family("#9b5de0", "#d4adff", "#6430a0", "#331552", "#552689"),
    "green": Family("#3fc95c", "#a6f2ae", "#1f8238", "#0d401b", "#187030"),
    "pink": Family("#ff86bd", "#ffcce3", "#d9488a", "#701f45", "#c93479"),
    "yellow": Family("#ffd53a", "#fff2a6", "#d99d00", "#6b4a00", "#c07a00"),
    "olive-green": Family("#a3ad3a", "#d9e08f", "#66701b", "#34390c", "#59611a"),
    "orange": Family("#ff8d2c", "#ffc794", "#cc5700", "#602800", "#b34a00"),
}

INK = "#1b2a3a"
WHITE = "#fffaf0"
METAL = "#c5d0da"
METAL_DARK = "#6f7f8f"
GLASS = "#cdefff"
CORK = "#b9844f"
CORK_DARK = "#5a3a1c"
PAPER = "#fff1c9"
