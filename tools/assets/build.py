#!/usr/bin/env python3
"""Regenerates all of res/ from the sources in this folder: `python3 tools/assets/build.py`.

The same sources always give the same bytes. Contact sheets and mock screens for looking at
the content go to build/contact/ (not shipped).
"""

import os
import shutil
import subprocess
import sys
import tempfile
from concurrent.futures import ProcessPoolExecutor

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import catalogue  # noqa: E402
import content  # noqa: E402
import layouts  # noqa: E402
import particles  # noqa: E402
import pictures  # noqa: E402
import preview  # noqa: E402
import raster  # noqa: E402
import sounds  # noqa: E402
import ui  # noqa: E402

REPO = os.path.dirname(os.path.dirname(HERE))
RES = os.path.join(REPO, "res")
CONTACT = os.path.join(REPO, "build", "contact")
# Flat colours and soft shading: 32 colours look the same as full colour on a creature; the
# screens' wide gradients keep 256.
CREATURE_COLOURS = 32
SCREEN_COLOURS = 256
TOOLS = ("rsvg-convert", "convert", "pngquant", "lame", "fc-match")


def require_tools():
    missing = [t for t in TOOLS if shutil.which(t) is None]
    if missing:
        sys.exit(f"build.py: missing {', '.join(missing)}; run scripts/install-deps --assets")
    for family, weight, style in ui.FONTS:
        found = subprocess.run(["fc-match", "-f", "%{family}", f"{family}:weight={weight}"],
                               capture_output=True, text=True).stdout
        if family not in found:
            sys.exit(f"build.py: font '{family}' is not installed (fontconfig offers '{found}'); "
                     "run scripts/install-deps --assets")


class Staging:
    """The new res/ tree, built beside the old one and swapped in when complete."""

    def __init__(self, root):
        self.root = root

    def path(self, name):
        folder = os.path.join(self.root, catalogue.folder_of(name))
        os.makedirs(folder, exist_ok=True)
        return os.path.join(folder, name)

    def write(self, name, data):
        mode = "wb" if isinstance(data, bytes) else "w"
        with open(self.path(name), mode) as f:
            f.write(data)


def sound_job(folder):
    return sounds.write_sounds(folder)


def layout_job():
    return layouts.stage_layouts()


def build(staging):
    with ProcessPoolExecutor(max_workers=2) as slow:
        sound_folder = os.path.dirname(staging.path("game.mp3"))
        sound_result = slow.submit(sound_job, sound_folder)
        layout_result = slow.submit(layout_job)

        raster.render_all([(svg, staging.path(name), None)
                           for name, svg in pictures.creature_pictures()],
                          palette=CREATURE_COLOURS)
        art = lambda name: raster.embedded(staging.path(name))  # noqa: E731
        raster.render_all([(svg, staging.path(name), quality)
                           for name, svg, quality in pictures.screen_pictures(art)],
                          palette=SCREEN_COLOURS)
        raster.render_all([(make(), staging.path(name), None)
                           for name, make in particles.TEXTURES.items()],
                          palette=SCREEN_COLOURS)
        for name, make in particles.EFFECTS.items():
            staging.write(name, particles.plist_bytes(make()))
        staging.write("fish.xml", content.fish_xml())
        stage_layouts = layout_result.result()
        staging.write("stage.xml", layouts.stage_xml(stage_layouts))
        sound_result.result()
    return stage_layouts


def main():
    require_tools()
    os.makedirs(os.path.join(REPO, "build"), exist_ok=True)
    with tempfile.TemporaryDirectory(dir=os.path.join(REPO, "build")) as tmp:
        staging = Staging(os.path.join(tmp, "res"))
        stage_layouts = build(staging)
        expected = {os.path.join(f, n) for f, n in catalogue.all_files()}
        made = {os.path.relpath(os.path.join(d, n), staging.root)
                for d, _, names in os.walk(staging.root) for n in names}
        if made != expected:
            sys.exit(f"build.py: made {sorted(made ^ expected)} unexpectedly or not at all")
        shutil.rmtree(RES, ignore_errors=True)
        shutil.move(staging.root, RES)
        preview.write_previews(lambda name: os.path.join(RES, catalogue.folder_of(name), name),
                               stage_layouts, CONTACT)
    print(f"build.py: wrote {len(expected)} files to res/, previews to build/contact/")


if __name__ == "__main__":
    main()
