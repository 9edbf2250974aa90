"""IMA ADPCM, as in WAV files of format 0x11: 4 bits a sample, a quarter of 16-bit PCM.

SDL's WAV reader decodes it; the checks decode it with the same tables to measure what ships.
Mono only, which is all the game's sounds are.
"""

import struct

FORMAT_TAG = 0x11
STEPS = (
    7, 8, 9, 10, 11, 12, 13, 14, 16, 17, 19, 21, 23, 25, 28, 31, 34, 37, 41, 45, 50, 55, 60, 66,
    73, 80, 88, 97, 107, 118, 130, 143, 157, 173, 190, 209, 230, 253, 279, 307, 337, 371, 408,
    449, 494, 544, 598, 658, 724, 796, 876, 963, 1060, 1166, 1282, 1411, 1552, 1707, 1878, 2066,
    2272, 2499, 2749, 3024, 3327, 3660, 4026, 4428, 4871, 5358, 5894, 6484, 7132, 7845, 8630,
    9493, 10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794,
    32767)
INDEX_CHANGE = (-1, -1, -1, -1, 2, 4, 6, 8)
HEADER_BYTES = 4


def samples_per_block(block_align):
    """A block holds its first sample in the header, then two samples a byte."""
    return 1 + (block_align - HEADER_BYTES) * 2


def step_once(predictor, index, nibble):
    """The decoder's state after one 4-bit code; the encoder tracks the very same state."""
    step = STEPS[index]
    diff = step >> 3
    if nibble & 4:
        diff += step
    if nibble & 2:
        diff += step >> 1
    if nibble & 1:
        diff += step >> 2
    predictor = predictor - diff if nibble & 8 else predictor + diff
    predictor = max(-32768, min(32767, predictor))
    index = max(0, min(len(STEPS) - 1, index + INDEX_CHANGE[nibble & 7]))
    return predictor, index


def nearest_nibble(predictor, index, target):
    """The code for the step from predictor towards target, in halves of the current step."""
    step, diff = STEPS[index], target - predictor
    nibble = 8 if diff < 0 else 0
    diff = abs(diff)
    for bit in (4, 2, 1):
        if diff >= step:
            nibble |= bit
            diff -= step
        step >>= 1
    return nibble


def encode_block(samples, index):
    """One block of samples; returns (bytes, the step index the next block starts from)."""
    predictor = samples[0]
    out = bytearray(struct.pack("<hBB", predictor, index, 0))
    codes = []
    for target in samples[1:]:
        nibble = nearest_nibble(predictor, index, target)
        predictor, index = step_once(predictor, index, nibble)
        codes.append(nibble)
    if len(codes) % 8:
        raise ValueError("a block ends on a whole group of 8 samples after its first")
    for i in range(0, len(codes), 2):
        out.append(codes[i] | (codes[i + 1] << 4))
    return bytes(out), index


def encode(samples, block_align):
    """IMA ADPCM data for 16-bit mono samples. The last block may be short, as long as it
    decodes to exactly the samples it holds (its first plus whole groups of 8)."""
    per_block = samples_per_block(block_align)
    last = len(samples) % per_block
    if block_align % 4 or last and (last - 1) % 8:
        raise ValueError(f"{len(samples)} samples do not fill blocks of {block_align} bytes")
    data, index = bytearray(), 0
    for first in range(0, len(samples), per_block):
        block, index = encode_block(samples[first:first + per_block], index)
        data += block
    return bytes(data)


def decode(data, block_align, count):
    """The first count 16-bit samples of IMA ADPCM mono data."""
    out = []
    for first in range(0, len(data), block_align):
        block = data[first:first + block_align]
        if len(block) < HEADER_BYTES:
            break
        predictor, index, _ = struct.unpack("<hBB", block[:HEADER_BYTES])
        if index >= len(STEPS):
            raise ValueError(f"step index {index} out of range")
        out.append(predictor)
        for byte in block[HEADER_BYTES:]:
            for nibble in (byte & 15, byte >> 4):
                predictor, index = step_once(predictor, index, nibble)
                out.append(predictor)
    return out[:count]
