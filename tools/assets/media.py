"""Standard-library decoders that prove a shipped file is whole and report its size.

Each returns a small description or raises MediaError with a readable reason.
"""

import array
import struct
import sys
import zlib

import adpcm

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"
PNG_CHANNELS = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}


class MediaError(Exception):
    pass


def png_chunks(data):
    if not data.startswith(PNG_SIGNATURE):
        raise MediaError("no PNG signature")
    pos = len(PNG_SIGNATURE)
    while pos < len(data):
        if pos + 12 > len(data):
            raise MediaError("truncated chunk header")
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if len(body) != length or pos + 12 + length > len(data):
            raise MediaError(f"truncated {kind!r} chunk")
        (crc,) = struct.unpack(">I", data[pos + 8 + length:pos + 12 + length])
        if zlib.crc32(kind + body) != crc:
            raise MediaError(f"bad CRC in {kind!r} chunk")
        yield kind, body
        pos += 12 + length


def png_info(data):
    """(width, height, pixel bytes) after decompressing the whole image."""
    header, idat, ended = None, [], False
    for kind, body in png_chunks(data):
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat.append(body)
        elif kind == b"IEND":
            ended = True
    if header is None or not idat or not ended:
        raise MediaError("missing IHDR, IDAT or IEND")
    width, height, depth, colour, _, _, interlace = header
    if colour not in PNG_CHANNELS or interlace != 0 or width == 0 or height == 0:
        raise MediaError(f"unsupported PNG layout (colour {colour}, interlace {interlace})")
    try:
        raw = zlib.decompress(b"".join(idat))
    except zlib.error as err:
        raise MediaError(f"image data does not decompress: {err}") from err
    row = (width * PNG_CHANNELS[colour] * depth + 7) // 8
    if len(raw) != height * (row + 1):
        raise MediaError(f"image data is {len(raw)} bytes, {width}x{height} needs "
                         f"{height * (row + 1)}")
    if any(raw[y * (row + 1)] > 4 for y in range(height)):
        raise MediaError("unknown row filter")
    return width, height, raw


JPEG_SOF = {0xC0, 0xC1, 0xC2}


def jpeg_info(data):
    """(width, height) after walking every marker segment and the scan to its end marker."""
    if not data.startswith(b"\xff\xd8"):
        raise MediaError("no JPEG start marker")
    pos, size, scanned = 2, None, False
    while pos < len(data):
        if data[pos] != 0xFF:
            raise MediaError(f"expected a marker at byte {pos}")
        marker = data[pos + 1]
        if marker == 0xD9:
            if size is None or not scanned:
                raise MediaError("end marker before frame and scan")
            return size
        if marker == 0xFF or 0xD0 <= marker <= 0xD7:
            pos += 1 if marker == 0xFF else 2
            continue
        (length,) = struct.unpack(">H", data[pos + 2:pos + 4])
        segment = data[pos + 4:pos + 2 + length]
        if len(segment) != length - 2:
            raise MediaError("truncated segment")
        if marker in JPEG_SOF:
            height, width = struct.unpack(">HH", segment[1:5])
            size = (width, height)
        pos += 2 + length
        if marker == 0xDA:
            scanned = True
            pos = skip_entropy_data(data, pos)
    raise MediaError("no end marker")


def skip_entropy_data(data, pos):
    while True:
        pos = data.find(b"\xff", pos)
        if pos < 0 or pos + 1 >= len(data):
            raise MediaError("scan runs past the end")
        following = data[pos + 1]
        if following == 0x00 or 0xD0 <= following <= 0xD7:
            pos += 2
            continue
        return pos


def wav_chunks(data):
    if len(data) < 12 or data[:4] != b"RIFF" or data[8:12] != b"WAVE":
        raise MediaError("no RIFF WAVE header")
    pos = 12
    while pos + 8 <= len(data):
        kind, length = struct.unpack("<4sI", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if len(body) != length:
            raise MediaError(f"truncated {kind!r} chunk")
        yield kind, body
        pos += 8 + length + (length & 1)


def wav_sound(data):
    """(rate, channels, bits per stored sample, 16-bit samples interleaved) of a PCM or IMA
    ADPCM WAV, decoded whole."""
    chunks = dict(wav_chunks(data))
    if b"fmt " not in chunks or b"data" not in chunks or len(chunks[b"fmt "]) < 16:
        raise MediaError("no fmt or data chunk")
    tag, channels, rate, _, block_align, bits = struct.unpack("<HHIIHH", chunks[b"fmt "][:16])
    body = chunks[b"data"]
    if tag == 1 and bits == 16 and channels > 0 and block_align == 2 * channels:
        if len(body) % block_align:
            raise MediaError("data ends inside a frame")
        samples = array.array("h", body)
        if sys.byteorder == "big":
            samples.byteswap()
        return rate, channels, bits, list(samples)
    if tag == adpcm.FORMAT_TAG and bits == 4 and channels == 1 and block_align > 4:
        if b"fact" not in chunks or len(chunks[b"fact"]) < 4:
            raise MediaError("IMA ADPCM without its sample count")
        (count,) = struct.unpack("<I", chunks[b"fact"][:4])
        try:
            samples = adpcm.decode(body, block_align, count)
        except ValueError as err:
            raise MediaError(f"IMA ADPCM does not decode: {err}") from err
        if len(samples) != count:
            raise MediaError(f"IMA ADPCM holds {len(samples)} samples, its header says {count}")
        return rate, channels, bits, samples
    raise MediaError(f"unsupported WAV format {tag} with {bits} bits, {channels} channels")


def wav_info(path):
    """(seconds, rate, channels, bits) after decoding the whole sound."""
    with open(path, "rb") as f:
        rate, channels, bits, samples = wav_sound(f.read())
    if not samples or rate == 0:
        raise MediaError("WAV holds no complete sound data")
    return len(samples) / channels / rate, rate, channels, bits


MP3_BITRATES = {  # (version bit, layer III) kbit/s by index
    1: [0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320],
    0: [0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160],
}
MP3_RATES = {3: [44100, 48000, 32000], 2: [22050, 24000, 16000], 0: [11025, 12000, 8000]}


def mp3_info(data):
    """(seconds, frames, rate) after following the chain of MPEG layer III frame headers."""
    pos = 0
    if data.startswith(b"ID3"):
        size = data[6:10]
        pos = 10 + ((size[0] << 21) | (size[1] << 14) | (size[2] << 7) | size[3])
    frames, rate, samples = 0, None, 0
    while pos + 4 <= len(data):
        header = struct.unpack(">I", data[pos:pos + 4])[0]
        if header >> 21 != 0x7FF:
            if data[pos:pos + 3] == b"TAG" and len(data) - pos == 128:
                break
            raise MediaError(f"lost frame sync at byte {pos}")
        version = (header >> 19) & 3
        layer = (header >> 17) & 3
        bitrate_index = (header >> 12) & 15
        rate_index = (header >> 10) & 3
        padding = (header >> 9) & 1
        if version == 1 or layer != 1 or bitrate_index in (0, 15) or rate_index == 3:
            raise MediaError(f"not an MPEG layer III frame at byte {pos}")
        rate = MP3_RATES[version][rate_index]
        per_frame = 1152 if version == 3 else 576
        bitrate = MP3_BITRATES[1 if version == 3 else 0][bitrate_index] * 1000
        length = per_frame // 8 * bitrate // rate + padding
        if pos + length > len(data):
            raise MediaError("last frame is truncated")
        frames += 1
        samples += per_frame
        pos += length
    if frames == 0:
        raise MediaError("no MP3 frames")
    return samples / rate, frames, rate
