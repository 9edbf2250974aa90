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
    "red": Family("#c92a2a", "#ff9a8a", "#8e1616", "#4a0b0b", "#ffb4a8"),
    "blue": Family("#2f74d6", "#9cc8ff", "#1b4a96", "#0c2352", "#b8dcff"),
    "purple": Family("#6a3bb0", "#c9a6f5", "#48207f", "#240c45", "#d7beff"),
    "green": Family("#1fa37a", "#9ee8c8", "#13704f", "#063a28", "#e6fff3"),
    "pink": Family("#ffbddc", "#ffe0ef", "#e0609c", "#6e1d45", "#a01c58"),
    "yellow": Family("#ffd93b", "#fff4b0", "#d09a00", "#634400", "#955800"),
    "olive-green": Family("#525c14", "#b3be62", "#373e0a", "#1f2405", "#d4dc8a"),
    "orange": Family("#f5781a", "#ffcf9e", "#c85a00", "#5c2600", "#752a00"),
}

INK = "#1b2a3a"
WHITE = "#fffaf0"
METAL = "#c5d0da"
METAL_DARK = "#6f7f8f"
GLASS = "#cdefff"
CORK = "#b9844f"
CORK_DARK = "#5a3a1c"
PAPER = "#fff1c9"
