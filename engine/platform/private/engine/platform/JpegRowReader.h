#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SDL_Surface;

namespace engine {

// A JPEG read with libjpeg one row after another, so a photograph can be shrunk as it is decoded
// and never exists whole beside its copy. A file cut short, corrupt, of another size than its
// header declared, or asking for more scans or memory than a picture of its size needs is refused
// with the reason. The desktop build's; the browser's decodes with SDL_image. Platform-internal.
class JpegRowReader {
public:
    // Takes each decoded row in turn, top first: `width` RGB pixels of three bytes. Must not throw.
    using RowSink = void (*)(void* sink, int y, const std::uint8_t* rgb);

    // Decodes `bytes`, whose header declared `width` x `height`, handing every row to `each`; false
    // (and why, in `failure`) when libjpeg refuses them, after which the rows handed over mean nothing.
    static bool readRows(const std::vector<unsigned char>& bytes, int width, int height, RowSink each, void* sink,
                         std::string& failure);

    // The picture at `width` x `height` (at most its own `sourceWidth` x `sourceHeight`) in ARGB,
    // shrunk as its rows come; null (and why) when refused or no memory is left.
    static SDL_Surface* readShrunk(const std::vector<unsigned char>& bytes, int sourceWidth, int sourceHeight,
                                   int width, int height, std::string& failure);
};

}  // namespace engine
