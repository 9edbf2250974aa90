"""Outlines of tube-shaped bodies (worms, eels) built from a centre line and a width profile."""

import math


def tube(centre, width):
    """centre: t -> (x, y) for t in [0, 1]; width: t -> full width. Returns a closed path."""
    steps = 48
    left, right = [], []
    for i in range(steps + 1):
        t = i / steps
        x, y = centre(t)
        ahead = centre(min(1.0, t + 1e-3))
        behind = centre(max(0.0, t - 1e-3))
        dx, dy = ahead[0] - behind[0], ahead[1] - behind[1]
        length = math.hypot(dx, dy) or 1.0
        nx, ny = -dy / length, dx / length
        half = width(t) / 2
        left.append((x + nx * half, y + ny * half))
        right.append((x - nx * half, y - ny * half))
    points = left + right[::-1]
    return "M" + " L".join(f"{x:.1f},{y:.1f}" for x, y in points) + " Z"


def wave(x0, x1, y, amplitude, turns, phase=0.0):
    """A horizontal sine centre line from x0 to x1."""
    def centre(t):
        return (x0 + (x1 - x0) * t, y + amplitude * math.sin(phase + t * turns * 2 * math.pi))
    return centre


def spindle(thickest, at=0.5, tip=0.15):
    """A width profile that is round at the head end and tapers to the tail."""
    def width(t):
        if t < at:
            return thickest * (tip + (1 - tip) * math.sin(t / at * math.pi / 2))
        return thickest * (tip + (1 - tip) * math.cos((t - at) / (1 - at) * math.pi / 2))
    return width


def round_head(thickest, head=0.14, tail=0.12):
    """A width profile with a half-round head that tapers to a thin tail."""
    def width(t):
        if t < head:
            u = 1 - t / head
            return thickest * math.sqrt(max(0.0, 1 - u * u))
        return thickest * (1 - (1 - tail) * ((t - head) / (1 - head)) ** 1.2)
    return width
