#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine {

// A picture carried inside a content file as base64 text, usually of gzip'd (or zlib'd) PNG bytes,
// as particle files carry textureImageData.
class EmbeddedImage {
public:
    EmbeddedImage() = delete;

    // The encoded picture bytes (still PNG/JPEG); nothing when the text is not valid base64, the
    // compressed stream is broken, or it would inflate beyond kMaxBytes.
    static std::optional<std::vector<unsigned char>> decode(const std::string& base64Text);

    static constexpr std::size_t kMaxBytes = 16u * 1024u * 1024u;
};

}  // namespace engine
