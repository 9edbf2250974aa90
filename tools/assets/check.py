#!/usr/bin/env python3
"""Checks the shipped content: `python3 tools/assets/check.py <repo root>`.

Every file the game names must be found once on the game's search paths and decode; the
catalogue must fill every board the game can ask for; every fish.xml name must be a picture;
every layout must keep its creatures apart, inside their region and clear of the furniture;
effects must keep their headroom and the music must sit under them; variants of a kind that
share a pattern or a colour must stay apart at the smallest scale, for colour-blind players too
(legibility.py); the warning flash must read red all through its fade over the one-player sea.
Exit status 0 when all holds, 1 with one line per problem otherwise. Standard library only.
"""

import hashlib
import itertools
import math
import os
import plistlib
import re
import sys
import xml.etree.ElementTree as ElementTree

import catalogue
import geometry
import legibility
import media
import screens_backgrounds

SEARCH_FOLDERS = ("", "fishes", "sound", "home", "game", "number", "win", "pause")
SIZE_LIMIT = 4 * 1024 * 1024
SOUND_BUDGET = 700 * 1024
MUSIC_SECONDS = 20.0
MIN_LAYOUTS = 12
# The next board comes 0.1 s (one player) or 0.2 s (several) after the celebration starts.
CELEBRATION_SECONDS = 0.25
# Category lists open to a board of `count` pictures, by the game's drawing rule.
CATEGORIES = ("solid", "dot", "red", "yellow", "pink", "blue", "ripple", "olive-green", "line",
              "orange", "purple", "green", "dash", "stripe")
OPEN_CATEGORIES = {3: 14, 4: 13, 5: 10, 6: 7, 7: 6, 8: 6, 9: 4}
BOARD_COUNTS = sorted(set(range(3, 10)) | {4, 6, 8, 10} | {6, 9, 12, 15, 18} | {8, 12, 16, 20, 24})
FIXED_SIZES = {"home-1ball.png": (400, 400), "home-2ball.png": (300, 300),
               "home-3ball.png": (300, 300), "home-4ball.png": (300, 300),
               "home_bg.jpg": (800, 1280), "game_bg1.jpg": (800, 1280),
               "game_bg2.jpg": (800, 1280), "game_time.png": (catalogue.CREATURE_SIZE,) * 2}
# Loudness, in dB below full scale. Effects keep headroom so that stacked ones (four countdowns
# in one frame) stay near full scale, where the engine's limiter rounds them off; the music sits
# about 8 dB (RMS) under the effects' average.
EFFECTS = catalogue.RESOURCE_NAMES[38:45]
EFFECT_PEAK_DB = (-7.0, -5.0)
MUSIC_UNDER_EFFECTS_DB = (6.5, 9.5)
# The warning flash fades out over the one-player sea in 0.9 s. While it still shows (CIELAB
# difference from the sea of 10 or more) it must read red: red or red-orange (hue 15 to 60,
# chroma 15 or more) for at least this share of the fade, and never a blue-violet grey.
FLASH_VISIBLE = 10.0
FLASH_RED_HUES = (15.0, 60.0)
FLASH_RED_CHROMA = 15.0
FLASH_RED_SHARE = 0.45
FLASH_VIOLET_HUES = (260.0, 350.0)
FLASH_VIOLET_CHROMA = 3.0
GAME_FILE_NAME = re.compile(r'"([A-Za-z0-9_.\-]+\.(?:png|jpg|wav|mp3|plist|xml))"')


class Report:
    def __init__(self):
        self.problems = []

    def fail(self, message):
        self.problems.append(message)


def locate(res, name):
    return [os.path.join(res, folder, name) for folder in SEARCH_FOLDERS
            if os.path.isfile(os.path.join(res, folder, name))]


def names_in_game_sources(root):
    """File names written as literals in the game's code (patterns with %d are left out)."""
    found = set()
    for folder, _, files in os.walk(os.path.join(root, "game")):
        for f in files:
            if f.endswith((".h", ".cpp")):
                with open(os.path.join(folder, f), encoding="utf-8", errors="replace") as src:
                    found.update(GAME_FILE_NAME.findall(src.read()))
    return found


def decode(path, report):
    """Decodes one file; returns (width, height) for pictures, seconds for sounds."""
    name = os.path.basename(path)
    try:
        with open(path, "rb") as f:
            data = f.read()
        if name.endswith(".png"):
            return media.png_info(data)[:2]
        if name.endswith(".jpg"):
            return media.jpeg_info(data)
        if name.endswith(".wav"):
            return media.wav_info(path)[0]
        if name.endswith(".mp3"):
            return media.mp3_info(data)[0]
        if name.endswith(".plist"):
            return plistlib.loads(data)
        if name.endswith(".xml"):
            return ElementTree.fromstring(data)
    except (media.MediaError, plistlib.InvalidFileException, ElementTree.ParseError,
            ValueError) as err:
        report.fail(f"{name}: does not decode: {err}")
        return None
    report.fail(f"{name}: unknown kind of file")
    return None


def check_files(root, res, report):
    named = (set(catalogue.RESOURCE_NAMES) | set(catalogue.DIGITS) | set(catalogue.CONTENT_FILES)
             | set(catalogue.PARTICLE_FILES) | names_in_game_sources(root))
    decoded = {}
    for name in sorted(named):
        paths = locate(res, name)
        if not paths:
            report.fail(f"{name}: named by the game but not under res/")
        elif len(paths) > 1:
            report.fail(f"{name}: found more than once ({', '.join(paths)})")
        else:
            decoded[name] = decode(paths[0], report)
    shipped = {os.path.relpath(os.path.join(d, n), res) for d, _, ns in os.walk(res) for n in ns}
    expected = {os.path.join(f, n) for f, n in catalogue.all_files()}
    for stray in sorted(shipped - expected):
        report.fail(f"res/{stray}: not made by tools/assets/build.py")
    total = sum(os.path.getsize(os.path.join(res, p)) for p in shipped)
    if total >= SIZE_LIMIT:
        report.fail(f"res/ holds {total} bytes, over the {SIZE_LIMIT} limit")
    return decoded


def check_sizes(decoded, report):
    for name, size in FIXED_SIZES.items():
        if decoded.get(name) and tuple(decoded[name]) != size:
            report.fail(f"{name}: is {decoded[name]}, must be {size}")
    splash = decoded.get("logobg.jpg")
    if splash and (splash[0] != geometry.WIDTH or splash[1] < geometry.TALLEST):
        report.fail(f"logobg.jpg: is {splash}; drawn unscaled, it must cover an 800-wide screen "
                    f"up to {geometry.TALLEST:.0f} high")
    for music in ("home.wav", "game.mp3"):
        if decoded.get(music) is not None and decoded[music] < MUSIC_SECONDS:
            report.fail(f"{music}: lasts {decoded[music]:.1f} s, the loop needs {MUSIC_SECONDS} s")


def decibels(value):
    return 20 * math.log10(max(value, 1e-9) / 32768)


def loudness(path):
    """(peak, RMS) of a WAV in dB below full scale."""
    with open(path, "rb") as f:
        samples = media.wav_sound(f.read())[3]
    peak = max(abs(s) for s in samples)
    return decibels(peak), decibels(math.sqrt(sum(s * s for s in samples) / len(samples)))


def check_loudness(res, report):
    levels = {}
    for name in EFFECTS + ["home.wav"]:
        paths = locate(res, name)
        try:
            levels[name] = loudness(paths[0]) if paths else None
        except media.MediaError:
            levels[name] = None
    effect_rms = []
    for name in EFFECTS:
        if levels[name] is None:
            continue
        peak, rms = levels[name]
        effect_rms.append(rms)
        if not EFFECT_PEAK_DB[0] <= peak <= EFFECT_PEAK_DB[1]:
            report.fail(f"{name}: peaks at {peak:.1f} dBFS, effects peak between "
                        f"{EFFECT_PEAK_DB[0]} and {EFFECT_PEAK_DB[1]} dBFS")
    if levels["home.wav"] is None or not effect_rms:
        return
    below = sum(effect_rms) / len(effect_rms) - levels["home.wav"][1]
    if not MUSIC_UNDER_EFFECTS_DB[0] <= below <= MUSIC_UNDER_EFFECTS_DB[1]:
        report.fail(f"home.wav: its RMS is {below:.1f} dB under the effects' average, the music "
                    f"sits {MUSIC_UNDER_EFFECTS_DB[0]} to {MUSIC_UNDER_EFFECTS_DB[1]} dB under")
    sound = os.path.dirname(locate(res, "home.wav")[0])
    size = sum(os.path.getsize(os.path.join(sound, n)) for n in os.listdir(sound))
    if size > SOUND_BUDGET:
        report.fail(f"res/sound holds {size} bytes, over its {SOUND_BUDGET} budget")


def check_particles(res, decoded, report):
    for name, endless in (("ture_pao.plist", False), ("home_pao.plist", True),
                          ("winner_pao.plist", False)):
        values = decoded.get(name)
        if not isinstance(values, dict):
            continue
        duration = values.get("duration")
        if endless and duration != -1:
            report.fail(f"{name}: must run for ever (duration -1), has {duration}")
        if not endless and not (isinstance(duration, (int, float)) and 0 < duration < 5):
            report.fail(f"{name}: must be a short burst, has duration {duration}")
        for key in ("maxParticles", "particleLifespan", "emissionRate"):
            if not values.get(key, 0) > 0:
                report.fail(f"{name}: {key} must be positive")
        if name == "ture_pao.plist":
            check_celebration_ends(name, values, report)
        texture = values.get("textureFileName", "")
        if not locate(res, texture):
            report.fail(f"{name}: its texture '{texture}' is not under res/")
        else:
            decode(locate(res, texture)[0], report)


def check_celebration_ends(name, values, report):
    try:
        last = (float(values["duration"]) + float(values["particleLifespan"])
                + float(values.get("particleLifespanVariance", 0)))
    except (KeyError, TypeError, ValueError):
        report.fail(f"{name}: duration and particle lifespan must be numbers")
        return
    if last > CELEBRATION_SECONDS:
        report.fail(f"{name}: its last particle lives until {last:.2f} s, over the next board; "
                    f"{CELEBRATION_SECONDS} s at most")


def check_catalogue(res, decoded, report):
    root = decoded.get("fish.xml")
    if root is None:
        return
    lists = {key: [] for key in CATEGORIES + ("all",)}
    creature_range = set(catalogue.RESOURCE_NAMES[45:169])
    pixels = {}
    for element in root:
        name, colour, shape = (element.get(k) for k in ("name", "color", "shape"))
        if colour not in catalogue.COLOURS or shape not in catalogue.PATTERNS:
            report.fail(f"fish.xml: {name} has colour '{colour}' and pattern '{shape}'")
        if name not in creature_range:
            report.fail(f"fish.xml: {name} is not one of the creature pictures the game preloads")
        paths = locate(res, name or "")
        if not paths:
            report.fail(f"fish.xml: {name} has no picture")
            continue
        lists["all"].append(name)
        for key in (colour, shape):
            if key in lists:
                lists[key].append(name)
        try:
            w, h, raw = media.png_info(open(paths[0], "rb").read())
        except media.MediaError:
            continue
        if (w, h) != (catalogue.CREATURE_SIZE,) * 2:
            report.fail(f"{name}: is {w}x{h}, creatures are {catalogue.CREATURE_SIZE} square")
        pixels.setdefault(hashlib.sha256(raw).hexdigest(), []).append(name)
    if len(set(lists["all"])) != len(lists["all"]):
        report.fail("fish.xml: lists a name twice")
    for same in pixels.values():
        if len(same) > 1:
            report.fail(f"pictures {', '.join(same)} are identical but filed as different "
                        "creatures")
    for count in BOARD_COUNTS:
        for key in categories_for(count):
            if len(lists[key]) < count - 1:
                report.fail(f"fish.xml: a board of {count} may draw from '{key}', which holds "
                            f"{len(lists[key])} names, {count - 1} needed")


def categories_for(count):
    if count > 20:
        return ["all"]
    return ["all"] + list(CATEGORIES[:OPEN_CATEGORIES.get(count, 2)])


def check_legibility(res, report):
    def picture(name):
        paths = locate(res, name)
        if not paths:
            raise FileNotFoundError(name)
        return paths[0]
    try:
        for problem in legibility.problems(picture):
            report.fail(problem)
    except (OSError, media.MediaError) as err:
        report.fail(f"variants cannot be compared: {err}")


def check_warning_flash(res, report):
    paths = locate(res, "red.png")
    if not paths:
        return
    try:
        with open(paths[0], "rb") as f:
            _, _, rows = media.png_rgba(f.read())
    except (OSError, media.MediaError) as err:
        report.fail(f"red.png: cannot be read: {err}")
        return
    colours = {px for row in rows for px in row}
    if len(colours) != 1:
        report.fail(f"red.png: {len(colours)} colours; one flat colour is drawn as a plain fill")
        return
    *red, alpha = colours.pop()
    top, bottom = (hex_rgb(c) for c in screens_backgrounds.SINGLE_WATER)
    for share in (0.0, 0.5, 1.0):
        sea = tuple(t + (b - t) * share for t, b in zip(top, bottom))
        problem = flash_problem(red, alpha / 255, sea)
        if problem:
            report.fail(f"red.png over the sea {share * 100:.0f} % of the way down: {problem}")


def flash_problem(red, strength, sea, steps=90):
    """What is wrong with the flash's fade from `strength` to nothing over `sea`, or None."""
    sea_lab = lab(sea)
    red_steps = 0
    for i in range(steps):
        opacity = strength * (1 - i / steps)
        mixed = lab(tuple(r * opacity + s * (1 - opacity) for r, s in zip(red, sea)))
        if math.dist(mixed, sea_lab) < FLASH_VISIBLE:
            continue
        chroma = math.hypot(mixed[1], mixed[2])
        hue = math.degrees(math.atan2(mixed[2], mixed[1])) % 360
        if chroma >= FLASH_RED_CHROMA and FLASH_RED_HUES[0] <= hue <= FLASH_RED_HUES[1]:
            red_steps += 1
        elif chroma >= FLASH_VIOLET_CHROMA and FLASH_VIOLET_HUES[0] <= hue <= FLASH_VIOLET_HUES[1]:
            return f"turns blue-violet (hue {hue:.0f}) at {opacity * 100:.0f} % opacity"
    if red_steps < FLASH_RED_SHARE * steps:
        return (f"reads red for {red_steps / steps * 100:.0f} % of its fade, at least "
                f"{FLASH_RED_SHARE * 100:.0f} % wanted")
    return None


def lab(rgb):
    return legibility.lab_of_linear(*(legibility.linear(c) for c in rgb))


def hex_rgb(colour):
    return tuple(int(colour[i:i + 2], 16) for i in (1, 3, 5))


def plain_int(text):
    return text is not None and re.fullmatch(r"-?\d+", text) is not None


def check_layouts(decoded, report):
    root = decoded.get("stage.xml")
    if root is None:
        return
    families = {mode.prefix: [] for mode in geometry.MODES}
    for stage in root:
        name = stage.get("name", "")
        points = []
        for point in stage:
            values = list(point.attrib.values())
            if len(values) < 2 or not all(plain_int(v) for v in values[:2]):
                report.fail(f"stage.xml: {name} has a point that is not two integers: {values}")
                continue
            points.append((int(values[0]), int(values[1])))
        families.setdefault(name[:2], []).append((name, points))
    for mode in geometry.MODES:
        layouts = families[mode.prefix]
        for i, (name, _) in enumerate(layouts):
            wanted = f"{mode.prefix}{mode.first + i}"
            if name != wanted:
                report.fail(f"stage.xml: {mode.name} layout {i + 1} is named '{name}', the game "
                            f"expects '{wanted}' (numbered in order without gaps)")
                break
        if len(layouts) < MIN_LAYOUTS:
            report.fail(f"stage.xml: {len(layouts)} {mode.name} layouts, at least {MIN_LAYOUTS}")
        for name, points in layouts:
            check_layout(mode, name, points, report)
    for prefix in set(families) - {mode.prefix for mode in geometry.MODES}:
        report.fail(f"stage.xml: layouts named {prefix}... belong to no mode")


def check_layout(mode, name, points, report):
    if len(points) < mode.points_needed:
        report.fail(f"stage.xml: {name} has {len(points)} points, {mode.name} needs "
                    f"{mode.points_needed}")
    for point in points:
        problem = geometry.point_problem(mode, *point)
        if problem:
            report.fail(f"stage.xml: {name}: {problem}")
    for a, b in itertools.combinations(points, 2):
        gap = geometry.separation(a, b)
        if gap < mode.diameter:
            report.fail(f"stage.xml: {name}: {a} and {b} are {gap:.0f} apart, creatures need "
                        f"{mode.diameter:.0f}")


def main(argv):
    if len(argv) != 2:
        sys.exit("usage: check.py <repo root>")
    root = os.path.abspath(argv[1])
    res = os.path.join(root, "res")
    report = Report()
    if not os.path.isdir(res):
        report.fail(f"{res} is missing")
    else:
        decoded = check_files(root, res, report)
        check_sizes(decoded, report)
        check_loudness(res, report)
        check_particles(res, decoded, report)
        check_catalogue(res, decoded, report)
        check_legibility(res, report)
        check_warning_flash(res, report)
        check_layouts(decoded, report)
    for problem in report.problems:
        print(f"asset check: {problem}")
    if report.problems:
        print(f"asset check: {len(report.problems)} problems")
        return 1
    print("asset check: every named file decodes, the sounds keep their levels, the catalogue "
          "fills every board, variants stay apart, the warning reads red, every layout fits")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
