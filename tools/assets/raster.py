"""Turns SVG text into PNG and JPEG files with rsvg-convert and ImageMagick, many at a time."""

import base64
import functools
import os
import subprocess
from concurrent.futures import ThreadPoolExecutor


@functools.lru_cache(maxsize=None)
def embedded(path):
    """A data URI of a drawn picture; rsvg-convert reads SVG from a pipe and opens no files."""
    kind = "jpeg" if path.endswith(".jpg") else "png"
    with open(path, "rb") as f:
        return f"data:image/{kind};base64," + base64.b64encode(f.read()).decode()


# pngquant's exit codes when it leaves a picture alone: its palette would not be smaller.
PNGQUANT_KEPT = (98, 99)


def svg_to_png(svg_text, path):
    subprocess.run(["rsvg-convert", "--format=png", "--output", path], input=svg_text.encode(),
                   check=True)


def svg_to_palette_png(svg_text, path, colours):
    """A PNG of at most `colours` colours (with alpha), a third of the full-colour file or less;
    kept in full colour when the palette would not make it smaller."""
    full = path + ".full.png"
    svg_to_png(svg_text, full)
    done = subprocess.run(["pngquant", "--speed", "1", "--strip", "--skip-if-larger",
                           "--force", "--output", path, str(colours), "--", full])
    if done.returncode in PNGQUANT_KEPT:
        os.replace(full, path)
        return
    done.check_returncode()
    os.remove(full)


def svg_to_jpeg(svg_text, path, quality):
    png = path + ".tmp.png"
    svg_to_png(svg_text, png)
    # -strip keeps dates and other metadata out, so a rebuild writes the same bytes.
    subprocess.run(["convert", png, "-strip", "-sampling-factor", "4:2:0", "-quality",
                    str(quality), "-interlace", "none", path], check=True)
    os.remove(png)


def render_all(jobs, palette=None):
    """jobs: list of (svg_text, path, jpeg_quality or None); palette: the most colours of a PNG,
    or None for full colour. Runs on every core."""
    def run(job):
        svg_text, path, quality = job
        if quality is None and palette:
            svg_to_palette_png(svg_text, path, palette)
        elif quality is None:
            svg_to_png(svg_text, path)
        else:
            svg_to_jpeg(svg_text, path, quality)

    with ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
        list(pool.map(run, jobs))
