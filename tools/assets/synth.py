"""A small additive synthesiser: notes are mixed into a looping sample buffer."""

import functools
import math
import struct
import wave
from array import array

import adpcm

RATE = 22050


def note_frequency(midi):
    return 440.0 * 2 ** ((midi - 69) / 12)


class Buffer:
    """Mono float samples. With loop set, sound that runs past the end wraps to the start,
    so the file plays as a seamless loop."""

    def __init__(self, seconds, loop=False):
        self.samples = [0.0] * int(round(seconds * RATE))
        self.loop = loop

    def add(self, start, values, gain=1.0):
        n = len(self.samples)
        first = int(round(start * RATE))
        for i, v in enumerate(values):
            j = first + i
            if j >= n:
                if not self.loop:
                    break
                j %= n
            self.samples[j] += v * gain

    def rms(self):
        return math.sqrt(sum(s * s for s in self.samples) / max(1, len(self.samples)))

    def pcm16(self, peak_db=None, rms_db=None):
        """16-bit samples mastered to a peak or an RMS level, in dB below full scale."""
        if rms_db is not None:
            scale = 32767 * 10 ** (rms_db / 20) / max(1e-9, self.rms())
        else:
            scale = 32767 * 10 ** (peak_db / 20) / max(1e-9, max(abs(s) for s in self.samples))
        return [int(max(-32767, min(32767, round(s * scale)))) for s in self.samples]

    def write_wav(self, path, peak_db=None, rms_db=None, ima_block=None):
        """A mono WAV of the mastered samples: 16-bit PCM, or IMA ADPCM in blocks of ima_block
        bytes (a quarter of the size)."""
        samples = self.pcm16(peak_db, rms_db)
        if ima_block is None:
            write_pcm_wav(path, samples)
        else:
            write_ima_wav(path, samples, ima_block)


def write_pcm_wav(path, samples):
    data = array("h", samples)
    if data.itemsize != 2:
        raise RuntimeError("16-bit samples expected")
    if array("h", [1]).tobytes() != b"\x01\x00":
        data.byteswap()
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(data.tobytes())


def write_ima_wav(path, samples, block_align):
    data = adpcm.encode(samples, block_align)
    per_block = adpcm.samples_per_block(block_align)
    fmt = struct.pack("<HHIIHHHH", adpcm.FORMAT_TAG, 1, RATE, RATE * block_align // per_block,
                      block_align, 4, 2, per_block)
    fact = struct.pack("<I", len(samples))
    chunks = b"".join(name + struct.pack("<I", len(body)) + body + b"\0" * (len(body) & 1)
                      for name, body in ((b"fmt ", fmt), (b"fact", fact), (b"data", data)))
    with open(path, "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", 4 + len(chunks)) + b"WAVE" + chunks)


@functools.lru_cache(maxsize=None)
def voice(freq, seconds, partials=((1, 1.0),), attack=0.005, decay=None, release=0.05,
          sweep=0.0, vibrato=0.0):
    """Samples of one note: summed sine partials under an attack/decay envelope.

    decay: time constant of an exponential fade (plucked, struck sounds); None holds the note.
    sweep: octaves the pitch glides over the note.
    Notes repeat a lot in a tune, so each distinct one is computed once (callers only read it).
    """
    count = int(seconds * RATE)
    out = [0.0] * count
    # Partials above the Nyquist limit would fold back as harsh, out-of-tune whistles.
    partials = tuple((m, a) for m, a in partials if freq * m < 0.45 * RATE)
    phase = [0.0] * len(partials)
    for i in range(count):
        t = i / RATE
        f = freq * 2 ** (sweep * t / seconds) * (1 + vibrato * math.sin(2 * math.pi * 5.5 * t))
        env = min(1.0, t / attack) if attack > 0 else 1.0
        if decay is not None:
            env *= math.exp(-t / decay)
        if t > seconds - release:
            env *= max(0.0, (seconds - t) / release)
        value = 0.0
        for k, (mult, amp) in enumerate(partials):
            phase[k] += 2 * math.pi * f * mult / RATE
            value += amp * math.sin(phase[k])
        out[i] = value * env
    return out


def noise(seconds, rng, decay=0.05, colour=0.0):
    """Filtered noise for clicks and shakers; colour near 1 makes it darker."""
    count = int(seconds * RATE)
    out, last = [0.0] * count, 0.0
    for i in range(count):
        white = rng.uniform(-1.0, 1.0)
        last = colour * last + (1 - colour) * white
        out[i] = last * math.exp(-(i / RATE) / decay)
    return out
