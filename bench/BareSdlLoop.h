#pragma once

// The hand-written SDL loop the engine's drawing is held to: its own copies of the pictures, and
// per frame a clear and one SDL call per quad, with the quad's blend mode, tint and alpha. No engine.
#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "BareFrame.h"

namespace bench {

class BareSdlLoop {
public:
    explicit BareSdlLoop(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~BareSdlLoop()
    {
        for (auto& [path, texture] : textures_) {
            SDL_DestroyTexture(texture);
        }
    }
    BareSdlLoop(const BareSdlLoop&) = delete;
    BareSdlLoop& operator=(const BareSdlLoop&) = delete;

    // Decodes and uploads every picture the frames show, before any is drawn.
    void load(const std::vector<BareFrame>& frames)
    {
        for (const BareFrame& frame : frames) {
            for (const Quad& quad : frame.quads) {
                if (!quad.picture.empty() && textures_.count(quad.picture) == 0) {
                    textures_[quad.picture] = loadPicture(quad.picture);
                }
            }
        }
    }

    void drawFrame(const BareFrame& frame)
    {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, frame.clear.r, frame.clear.g, frame.clear.b, 255);
        SDL_RenderClear(renderer_);
        for (const Quad& quad : frame.quads) {
            if (quad.picture.empty()) {
                SDL_SetRenderDrawBlendMode(renderer_, quad.blend);
                SDL_SetRenderDrawColor(renderer_, quad.colour.r, quad.colour.g, quad.colour.b, quad.colour.a);
                SDL_RenderFillRectF(renderer_, &quad.target);
                continue;
            }
            SDL_Texture* texture = textures_[quad.picture];
            SDL_SetTextureBlendMode(texture, quad.blend);
            SDL_SetTextureColorMod(texture, quad.colour.r, quad.colour.g, quad.colour.b);
            SDL_SetTextureAlphaMod(texture, quad.colour.a);
            if (quad.flip == SDL_FLIP_NONE && std::fabs(quad.degrees) < 0.01) {
                SDL_RenderCopyF(renderer_, texture, &quad.source, &quad.target);
            } else {
                SDL_RenderCopyExF(renderer_, texture, &quad.source, &quad.target, quad.degrees, nullptr, quad.flip);
            }
        }
        SDL_RenderPresent(renderer_);
    }

private:
    SDL_Texture* loadPicture(const std::string& path)
    {
        SDL_Surface* decoded = IMG_Load(path.c_str());
        SDL_Surface* converted = decoded ? SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
        SDL_FreeSurface(decoded);
        if (!converted) {
            // A particle file's embedded picture: any small picture of its size costs the same.
            converted = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
        }
        SDL_Texture* texture = converted ? SDL_CreateTextureFromSurface(renderer_, converted) : nullptr;
        SDL_FreeSurface(converted);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        return texture;
    }

    SDL_Renderer* renderer_;
    std::map<std::string, SDL_Texture*> textures_;
};

}  // namespace bench
