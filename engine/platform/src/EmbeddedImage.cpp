#include "engine/platform/EmbeddedImage.h"

#include <zlib.h>

#include <array>

namespace engine {
namespace {

int base64Digit(unsigned char character)
{
    if (character >= 'A' && character <= 'Z') {
        return character - 'A';
    }
    if (character >= 'a' && character <= 'z') {
        return character - 'a' + 26;
    }
    if (character >= '0' && character <= '9') {
        return character - '0' + 52;
    }
    if (character == '+') {
        return 62;
    }
    if (character == '/') {
        return 63;
    }
    return -1;
}

bool isSpace(unsigned char character)
{
    return character == ' ' || character == '\n' || character == '\r' || character == '\t';
}

// Whitespace (plist files wrap the text) is skipped; '=' ends the data.
std::optional<std::vector<unsigned char>> fromBase64(const std::string& text)
{
    std::vector<unsigned char> bytes;
    unsigned int buffer = 0;
    int bits = 0;
    for (unsigned char character : text) {
        if (isSpace(character)) {
            continue;
        }
        if (character == '=') {
            break;
        }
        const int digit = base64Digit(character);
        if (digit < 0) {
            return std::nullopt;
        }
        buffer = (buffer << 6) | static_cast<unsigned int>(digit);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes.push_back(static_cast<unsigned char>((buffer >> bits) & 0xffu));
        }
    }
    return bytes;
}

bool isCompressed(const std::vector<unsigned char>& bytes)
{
    const bool gzip = bytes.size() >= 2 && bytes[0] == 0x1f && bytes[1] == 0x8b;
    const bool zlib = bytes.size() >= 2 && (bytes[0] & 0x0f) == 8 && ((bytes[0] << 8) | bytes[1]) % 31 == 0;
    return gzip || zlib;
}

std::optional<std::vector<unsigned char>> inflateAll(std::vector<unsigned char>& packed)
{
    z_stream stream{};
    // 15 window bits + 32: accept both gzip and zlib headers.
    if (inflateInit2(&stream, 15 + 32) != Z_OK) {
        return std::nullopt;
    }
    stream.next_in = packed.data();
    stream.avail_in = static_cast<uInt>(packed.size());
    std::vector<unsigned char> out;
    std::array<unsigned char, 16384> chunk{};
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = chunk.data();
        stream.avail_out = static_cast<uInt>(chunk.size());
        status = inflate(&stream, Z_NO_FLUSH);
        out.insert(out.end(), chunk.data(), chunk.data() + (chunk.size() - stream.avail_out));
        if (out.size() > EmbeddedImage::kMaxBytes) {
            status = Z_MEM_ERROR;
        }
        if (status == Z_BUF_ERROR && stream.avail_in == 0) {
            break;
        }
    }
    inflateEnd(&stream);
    if (status != Z_STREAM_END) {
        return std::nullopt;
    }
    return out;
}

}  // namespace

std::optional<std::vector<unsigned char>> EmbeddedImage::decode(const std::string& base64Text)
{
    std::optional<std::vector<unsigned char>> bytes = fromBase64(base64Text);
    if (!bytes || bytes->empty()) {
        return std::nullopt;
    }
    if (!isCompressed(*bytes)) {
        return bytes;
    }
    return inflateAll(*bytes);
}

}  // namespace engine
