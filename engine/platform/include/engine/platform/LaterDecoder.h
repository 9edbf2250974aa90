#pragma once

#include <functional>
#include <optional>
#include <vector>

namespace engine {

// A picture decoder outside the engine that answers later, on the frame's thread: a page's browser
// decodes on threads of its own while the page's one thread goes on with its frames. It may refuse
// a file (its decoder is missing or rejects it); the engine's own decoders then take the picture.
class LaterDecoder {
public:
    // Straight-alpha 32-bit ARGB words (blue first in memory on a little-endian machine), row by
    // row from the top, without padding; `argb` is valid only during the answer.
    struct Pixels {
        int width = 0;
        int height = 0;
        const unsigned char* argb = nullptr;
    };
    using Answer = std::function<void(std::optional<Pixels> pixels)>;

    virtual ~LaterDecoder() = default;
    // Decodes a PNG or JPEG file's bytes; `answer` is called once, never from inside this call.
    virtual void decode(const std::vector<unsigned char>& bytes, Answer answer) = 0;
};

}  // namespace engine
