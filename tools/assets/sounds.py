"""The game's sound effects and its two music loops, synthesised from fixed seeds."""

import math
import os
import subprocess
import tempfile

from rng import Rng
from synth import Buffer, noise, note_frequency, voice

BELL = ((1, 1.0), (2.76, 0.35), (5.4, 0.12))
MARIMBA = ((1, 1.0), (4.0, 0.2), (6.3, 0.04))
PAD = ((1, 1.0), (2, 0.3), (3, 0.12))
PLUCK = ((1, 1.0), (2, 0.5), (3, 0.25), (4, 0.12))
BRASS = ((1, 1.0), (2, 0.7), (3, 0.5), (4, 0.3), (5, 0.2))
HOLLOW = ((1, 1.0), (3, 0.33), (5, 0.2), (7, 0.14))


def effect_homebtn():
    b = Buffer(0.25)
    b.add(0, voice(380, 0.22, ((1, 1.0), (2, 0.2)), decay=0.06, sweep=1.3))
    return b


def effect_addtime():
    b = Buffer(0.8)
    for i, midi in enumerate((84, 88, 91, 96)):
        b.add(i * 0.06, voice(note_frequency(midi), 0.6, BELL, decay=0.18), 0.6)
    return b


def effect_correct():
    b = Buffer(0.7)
    b.add(0.0, voice(note_frequency(83), 0.5, BELL, decay=0.15))
    b.add(0.1, voice(note_frequency(88), 0.6, BELL, decay=0.2))
    return b


def effect_error():
    b = Buffer(0.4)
    b.add(0, voice(170, 0.35, HOLLOW, decay=0.12, sweep=-0.6))
    b.add(0, noise(0.08, Rng(5), decay=0.02, colour=0.7), 0.4)
    return b


def effect_pause():
    b = Buffer(0.18)
    b.add(0, voice(660, 0.14, ((1, 1.0), (2, 0.3)), decay=0.035, sweep=0.4))
    b.add(0, noise(0.03, Rng(6), decay=0.008, colour=0.3), 0.3)
    return b


def effect_start321():
    b = Buffer(0.3)
    b.add(0, voice(note_frequency(81), 0.26, ((1, 1.0), (2, 0.4), (3, 0.1)), decay=0.09))
    return b


def effect_win():
    b = Buffer(2.0)
    for i, midi in enumerate((72, 76, 79)):
        b.add(i * 0.14, voice(note_frequency(midi), 0.16, BRASS, attack=0.01, release=0.04))
    for midi in (72, 76, 79, 84):
        b.add(0.42, voice(note_frequency(midi), 1.4, BRASS, attack=0.02, decay=0.7,
                          release=0.3, vibrato=0.004), 0.5)
    b.add(0.42, voice(note_frequency(96), 1.2, BELL, decay=0.4), 0.3)
    return b


EFFECTS = {"homebtn.wav": effect_homebtn, "addtime.wav": effect_addtime,
           "correct.wav": effect_correct, "error.wav": effect_error, "pause.wav": effect_pause,
           "start321.wav": effect_start321, "win.wav": effect_win}

# Chord roots and qualities, one chord a bar; notes are MIDI numbers.
HOME_CHORDS = [(60, "maj"), (57, "min"), (65, "maj"), (67, "maj"), (60, "maj"), (64, "min"),
               (65, "maj"), (67, "maj"), (57, "min"), (65, "maj"), (62, "min"), (67, "maj")]
GAME_CHORDS = [(62, "min"), (70, "maj"), (65, "maj"), (72, "maj"), (62, "min"), (70, "maj"),
               (67, "min"), (69, "maj"), (62, "min"), (70, "maj"), (65, "maj"), (72, "maj"),
               (67, "min"), (69, "maj")]
TRIADS = {"maj": (0, 4, 7), "min": (0, 3, 7)}


def melody_notes(rng, chords, beats_per_bar, steps_per_beat, low, high):
    """A melody that follows a slow rising and falling line: chord tones on the beat,
    scale steps towards the next beat between, and some rests."""
    notes, current = [], (low + high) // 2
    steps_per_bar = beats_per_bar * steps_per_beat
    total = len(chords) * steps_per_bar
    for bar, (root, quality) in enumerate(chords):
        tones = [root + t + 12 * o for o in (-1, 0, 1, 2) for t in TRIADS[quality]]
        tones = [t for t in tones if low <= t <= high]
        for step in range(steps_per_bar):
            k = bar * steps_per_bar + step
            target = (low + high) / 2 + (high - low) * 0.4 * math.sin(2 * math.pi * 3 * k / total)
            if step % steps_per_beat == 0:
                current = min(tones, key=lambda t: abs(t - target) + rng.uniform(0, 4))
                notes.append(current)
            elif rng.uniform() < 0.4:
                notes.append(None)
            else:
                current = min(high, max(low, current + (2 if target > current else -2)))
                notes.append(current)
    return notes


def music_home():
    beat, beats = 0.5, 4
    bar = beat * beats
    b = Buffer(len(HOME_CHORDS) * bar, loop=True)
    rng = Rng(101)
    for i, (root, quality) in enumerate(HOME_CHORDS):
        start = i * bar
        for t in TRIADS[quality]:
            b.add(start, voice(note_frequency(root + t), bar, PAD, attack=0.4, release=0.5,
                               vibrato=0.003), 0.12)
        b.add(start, voice(note_frequency(root - 24), bar * 0.9, ((1, 1.0), (2, 0.2)),
                           attack=0.02, decay=0.9), 0.35)
        b.add(start + 2 * beat, voice(note_frequency(root - 17), bar * 0.4,
                                      ((1, 1.0), (2, 0.2)), attack=0.02, decay=0.5), 0.25)
        for k in range(beats * 2):
            b.add(start + k * beat / 2, noise(0.06, rng, decay=0.015, colour=0.1),
                  0.05 if k % 2 else 0.08)
    for k, midi in enumerate(melody_notes(rng, HOME_CHORDS, beats, 2, 67, 86)):
        if midi is not None:
            b.add(k * beat / 2, voice(note_frequency(midi), 0.7, MARIMBA, decay=0.22), 0.4)
    return b


def music_game():
    beat, beats = 60 / 140, 4
    bar = beat * beats
    b = Buffer(len(GAME_CHORDS) * bar, loop=True)
    rng = Rng(202)
    for i, (root, quality) in enumerate(GAME_CHORDS):
        start = i * bar
        for k in range(beats * 2):
            bass = root - 24 + (12 if k % 4 == 3 else 0)
            b.add(start + k * beat / 2, voice(note_frequency(bass), beat / 2 * 0.9, PLUCK,
                                              attack=0.005, decay=0.12), 0.35)
        for k in range(beats):
            b.add(start + k * beat, voice(note_frequency(30), 0.18, ((1, 1.0),), decay=0.05,
                                          sweep=-1.2), 0.9 if k % 2 == 0 else 0.0)
            if k % 2 == 1:
                b.add(start + k * beat, noise(0.15, rng, decay=0.05, colour=0.4), 0.35)
            b.add(start + (k + 0.5) * beat, noise(0.05, rng, decay=0.012, colour=0.05), 0.12)
        for t in TRIADS[quality]:
            for k in (1, 3):
                b.add(start + (k + 0.5) * beat, voice(note_frequency(root + t), beat * 0.4,
                                                      PLUCK, decay=0.08), 0.08)
    for k, midi in enumerate(melody_notes(rng, GAME_CHORDS, beats, 2, 69, 88)):
        if midi is not None:
            b.add(k * beat / 2, voice(note_frequency(midi), beat * 0.6, HOLLOW, attack=0.01,
                                      decay=0.15, release=0.05), 0.3)
    return b


# Effects peak at -6 dBFS, so a few at once stay near full scale for the engine's limiter to
# round off; the music sits 8 dB (RMS) under the effects' average, behind them, not over them.
EFFECT_PEAK_DB = -6.0
MUSIC_UNDER_EFFECTS_DB = 8.0
# IMA ADPCM blocks for home.wav: 1225 samples each, so the 24 s loop fills whole blocks and
# decodes to exactly its length.
MUSIC_IMA_BLOCK = 616


def rms_db(samples):
    return 20 * math.log10(max(1e-9, math.sqrt(sum(s * s for s in samples) / len(samples)))
                           / 32767)


def write_mp3(buffer, path, level_db):
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "music.wav")
        buffer.write_wav(wav, rms_db=level_db)
        # lame keeps its loop seamless (its header records the encoder delay) and adds no dates.
        subprocess.run(["lame", "--quiet", "-m", "m", "-b", "56", wav, path], check=True)


def write_sounds(folder):
    """Writes every sound of the game into folder; returns the file names."""
    levels = []
    for name, make in EFFECTS.items():
        effect = make()
        effect.write_wav(os.path.join(folder, name), peak_db=EFFECT_PEAK_DB)
        levels.append(rms_db(effect.pcm16(peak_db=EFFECT_PEAK_DB)))
    music_db = sum(levels) / len(levels) - MUSIC_UNDER_EFFECTS_DB
    music_home().write_wav(os.path.join(folder, "home.wav"), rms_db=music_db,
                           ima_block=MUSIC_IMA_BLOCK)
    write_mp3(music_game(), os.path.join(folder, "game.mp3"), music_db)
    return list(EFFECTS) + ["home.wav", "game.mp3"]
