"""The two particle effects, in the Particle-Designer property-list format, and their textures."""

import math
import plistlib

from svgkit import tag
from ui import document

GL_ONE, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA = 1, 770, 771


def colour(prefix, r, g, b, a):
    return {f"{prefix}Red": r, f"{prefix}Green": g, f"{prefix}Blue": b, f"{prefix}Alpha": a}


def emitter(**values):
    base = {
        "emitterType": 0, "configName": "", "maxParticles": 50, "duration": -1.0,
        "angle": 90.0, "angleVariance": 0.0, "speed": 0.0, "speedVariance": 0.0,
        "gravityx": 0.0, "gravityy": 0.0, "radialAcceleration": 0.0,
        "radialAccelVariance": 0.0, "tangentialAcceleration": 0.0,
        "tangentialAccelVariance": 0.0, "particleLifespan": 1.0,
        "particleLifespanVariance": 0.0, "startParticleSize": 32.0,
        "startParticleSizeVariance": 0.0, "finishParticleSize": 32.0,
        "finishParticleSizeVariance": 0.0, "rotationStart": 0.0, "rotationStartVariance": 0.0,
        "rotationEnd": 0.0, "rotationEndVariance": 0.0, "sourcePositionx": 0.0,
        "sourcePositiony": 0.0, "sourcePositionVariancex": 0.0, "sourcePositionVariancey": 0.0,
        "maxRadius": 0.0, "maxRadiusVariance": 0.0, "minRadius": 0.0, "minRadiusVariance": 0.0,
        "rotatePerSecond": 0.0, "rotatePerSecondVariance": 0.0,
        "blendFuncSource": GL_SRC_ALPHA, "blendFuncDestination": GL_ONE_MINUS_SRC_ALPHA,
        "textureFileName": "",
    }
    for prefix in ("startColor", "startColorVariance", "finishColor", "finishColorVariance"):
        base.update(colour(prefix, 0.0, 0.0, 0.0, 0.0))
    base.update(values)
    return dict(sorted(base.items()))


def celebration():
    """A ring of golden stars bursting out from where the twins meet. The next board comes 0.1 s
    (one player) or 0.2 s (several players) after it starts: by then the ring is 170 points wide
    of the middle and half faded, passing over the new creatures rather than sitting on them,
    and its last star is gone by 0.24 s."""
    values = emitter(
        configName="ture_pao", emitterType=1, maxParticles=90, duration=0.03, angleVariance=180.0,
        maxRadius=16.0, maxRadiusVariance=8.0, minRadius=330.0, minRadiusVariance=40.0,
        rotatePerSecond=70.0, rotatePerSecondVariance=20.0, particleLifespan=0.19,
        particleLifespanVariance=0.02, startParticleSize=44.0, startParticleSizeVariance=10.0,
        finishParticleSize=14.0, rotationEnd=240.0, rotationEndVariance=90.0,
        blendFuncDestination=GL_ONE, textureFileName="pao_star.png")
    values.update(colour("startColor", 1.0, 0.88, 0.35, 1.0))
    values.update(colour("startColorVariance", 0.0, 0.12, 0.3, 0.0))
    values.update(colour("finishColor", 1.0, 0.5, 0.2, 0.0))
    # Every star leaves in the first 0.03 s: one burst, not a stream.
    values["emissionRate"] = values["maxParticles"] / values["duration"]
    return values


def winner_confetti():
    """Confetti thrown up over a winner's pad and falling towards the winner's edge (the game
    turns the effect with the pad) for a little over two seconds."""
    values = emitter(
        configName="winner_pao", maxParticles=160, duration=1.2, angle=90.0, angleVariance=55.0,
        speed=620.0, speedVariance=180.0, gravityy=-700.0, particleLifespan=1.3,
        particleLifespanVariance=0.3, startParticleSize=26.0, startParticleSizeVariance=8.0,
        finishParticleSize=22.0, rotationStart=0.0, rotationStartVariance=180.0,
        rotationEnd=540.0, rotationEndVariance=360.0, sourcePositionVariancex=180.0,
        sourcePositionVariancey=16.0, textureFileName="pao_confetti.png")
    values.update(colour("startColor", 0.6, 0.6, 0.6, 1.0))
    values.update(colour("startColorVariance", 0.4, 0.4, 0.4, 0.0))
    values.update(colour("finishColor", 0.6, 0.6, 0.6, 0.0))
    values.update(colour("finishColorVariance", 0.4, 0.4, 0.4, 0.0))
    values["emissionRate"] = values["maxParticles"] / values["duration"]
    return values


def drifting_bubbles():
    """Bubbles rising over the whole home screen, for as long as the menu is shown."""
    values = emitter(
        configName="home_pao", maxParticles=36, duration=-1.0, angleVariance=8.0, speed=70.0,
        speedVariance=30.0, gravityx=4.0, gravityy=6.0, particleLifespan=16.0,
        particleLifespanVariance=3.0, startParticleSize=26.0, startParticleSizeVariance=18.0,
        finishParticleSize=40.0, finishParticleSizeVariance=14.0, sourcePositionx=400.0,
        sourcePositiony=-30.0, sourcePositionVariancex=420.0, tangentialAccelVariance=6.0,
        textureFileName="pao_bubble.png")
    values.update(colour("startColor", 1.0, 1.0, 1.0, 0.75))
    values.update(colour("startColorVariance", 0.0, 0.0, 0.0, 0.2))
    values.update(colour("finishColor", 0.85, 0.97, 1.0, 0.35))
    values["emissionRate"] = values["maxParticles"] / values["particleLifespan"]
    return values


def plist_bytes(values):
    return plistlib.dumps(values, fmt=plistlib.FMT_XML, sort_keys=True)


EFFECTS = {"ture_pao.plist": celebration, "home_pao.plist": drifting_bubbles,
           "winner_pao.plist": winner_confetti}


def star_texture():
    points = []
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5
        r = 30 if i % 2 == 0 else 12
        points.append(f"{32 + r * math.cos(a):.1f},{32 + r * math.sin(a):.1f}")
    return document(64, 64, lambda svg: tag("polygon", points=" ".join(points), fill=svg.radial(
        [(0, "#ffffff", 1), (0.5, "#ffffff", 0.9), (1, "#ffffff", 0.5)]),
        stroke_linejoin="round"))


def bubble_texture():
    def draw(svg):
        body = svg.radial([(0, "#ffffff", 0.05), (0.75, "#ffffff", 0.25), (1, "#ffffff", 0.9)])
        return (tag("circle", cx=32, cy=32, r=29, fill=body, stroke="#ffffff", stroke_width=3)
                + tag("ellipse", cx=22, cy=20, rx=8, ry=4, fill="#ffffff", fill_opacity="0.9",
                      transform="rotate(-35 22 20)"))
    return document(64, 64, draw)


def confetti_texture():
    """One white scrap of paper; the effect gives each piece its colour."""
    return document(32, 32, tag("rect", x=4, y=10, width=24, height=12, rx=2, fill="#ffffff"))


TEXTURES = {"pao_star.png": star_texture, "pao_bubble.png": bubble_texture,
            "pao_confetti.png": confetti_texture}
