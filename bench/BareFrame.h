#pragma once

// A frame as a hand-written SDL loop draws it: a clear colour and quads in pixels, each a picture
// (by its file's path) or a plain colour. Frames can be written to a text file and read back, so a
// bare SDL program in another process draws exactly the quads the engine drew.
#include <SDL.h>

#include <fstream>
#include <string>
#include <vector>

namespace bench {

struct Quad {
    std::string picture;  // a file's path; "" for a plain colour quad
    SDL_Rect source;
    SDL_FRect target;
    double degrees;
    SDL_RendererFlip flip;
    SDL_Color colour;
    SDL_BlendMode blend;
};

struct BareFrame {
    SDL_Color clear;
    std::vector<Quad> quads;
};

// One line per frame ("frame R G B N"), then one per quad; a picture's path is last on its line.
inline bool writeFrames(const std::string& path, const std::vector<BareFrame>& frames)
{
    std::ofstream out(path);
    out.precision(9);
    for (const BareFrame& frame : frames) {
        out << "frame " << int{frame.clear.r} << ' ' << int{frame.clear.g} << ' ' << int{frame.clear.b} << ' '
            << frame.quads.size() << '\n';
        for (const Quad& quad : frame.quads) {
            out << quad.source.x << ' ' << quad.source.y << ' ' << quad.source.w << ' ' << quad.source.h << ' '
                << quad.target.x << ' ' << quad.target.y << ' ' << quad.target.w << ' ' << quad.target.h << ' '
                << quad.degrees << ' ' << int{quad.flip} << ' ' << int{quad.colour.r} << ' ' << int{quad.colour.g} << ' '
                << int{quad.colour.b} << ' ' << int{quad.colour.a} << ' ' << int{quad.blend} << " |" << quad.picture << '\n';
        }
    }
    return static_cast<bool>(out);
}

inline std::vector<BareFrame> readFrames(const std::string& path)
{
    std::ifstream in(path);
    std::vector<BareFrame> frames;
    std::string word;
    int r = 0;
    int g = 0;
    int b = 0;
    std::size_t count = 0;
    while (in >> word >> r >> g >> b >> count && word == "frame") {
        BareFrame frame{{static_cast<Uint8>(r), static_cast<Uint8>(g), static_cast<Uint8>(b), 255}, {}};
        for (std::size_t i = 0; i < count && in; ++i) {
            Quad quad{};
            int flip = 0;
            int colour[4] = {};
            int blend = 0;
            in >> quad.source.x >> quad.source.y >> quad.source.w >> quad.source.h >> quad.target.x >> quad.target.y >>
                quad.target.w >> quad.target.h >> quad.degrees >> flip >> colour[0] >> colour[1] >> colour[2] >> colour[3] >>
                blend;
            in.ignore(2);
            std::getline(in, quad.picture);
            quad.flip = static_cast<SDL_RendererFlip>(flip);
            quad.colour = {static_cast<Uint8>(colour[0]), static_cast<Uint8>(colour[1]), static_cast<Uint8>(colour[2]),
                           static_cast<Uint8>(colour[3])};
            quad.blend = static_cast<SDL_BlendMode>(blend);
            frame.quads.push_back(std::move(quad));
        }
        frames.push_back(std::move(frame));
    }
    return frames;
}

}  // namespace bench
