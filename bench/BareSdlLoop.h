#pragma once

// The hand-written SDL loop the engine's drawing is held to: its own copies of the pictures, and
// per frame a clear and one SDL call per quad, with the quad's blend mode, tint and alpha. No engine.
// Trimmed, it is the careful program an atlas tool makes possible: each picture uploaded without
// its transparent margin, each quad drawn from the trimmed copy at the place the margin took.
// A picture it holds no copy of is loaded (read, decoded, trimmed, uploaded) in the frame that first
// draws it, as a program that frees a screen's pictures when it leaves the screen loads them again.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "BareFrame.h"

namespace bench {

class BareSdlLoop {
public:
    enum class Pictures { whole, trimmed };

    explicit BareSdlLoop(SDL_Renderer* renderer, Pictures pictures = Pictures::whole)
        : renderer_(renderer), trimmed_(pictures == Pictures::trimmed)
    {
    }
    ~BareSdlLoop() { letGo(); }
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

    // Frees every copy, as on leaving a screen: the next frame drawing a picture loads it again.
    void letGo() { keepOnly({}); }

    // Frees the copies of every picture these frames do not show: what a screen change keeps.
    void keepOnly(const std::vector<BareFrame>& frames)
    {
        std::set<std::string> shown;
        for (const BareFrame& frame : frames) {
            for (const Quad& quad : frame.quads) {
                shown.insert(quad.picture);
            }
        }
        for (auto held = textures_.begin(); held != textures_.end();) {
            if (shown.count(held->first) != 0) {
                ++held;
                continue;
            }
            SDL_DestroyTexture(held->second.texture);
            held = textures_.erase(held);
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
            auto held = textures_.find(quad.picture);
            if (held == textures_.end()) {
                held = textures_.emplace(quad.picture, loadPicture(quad.picture)).first;
            }
            const Picture& picture = held->second;
            SDL_Rect source{};
            SDL_FRect target{};
            SDL_FPoint centre{};
            if (!placeInKept(quad, picture.kept, source, target, centre)) {
                continue;
            }
            SDL_Texture* texture = picture.texture;
            SDL_SetTextureBlendMode(texture, quad.blend);
            SDL_SetTextureColorMod(texture, quad.colour.r, quad.colour.g, quad.colour.b);
            SDL_SetTextureAlphaMod(texture, quad.colour.a);
            if (quad.flip == SDL_FLIP_NONE && std::fabs(quad.degrees) < 0.01) {
                SDL_RenderCopyF(renderer_, texture, &source, &target);
            } else {
                SDL_RenderCopyExF(renderer_, texture, &source, &target, quad.degrees, &centre, quad.flip);
            }
        }
        SDL_RenderPresent(renderer_);
    }

private:
    struct Picture {
        SDL_Texture* texture = nullptr;
        // The part of the file's picture the copy holds, in the file's pixels.
        SDL_Rect kept{};
    };

    // The quad's source cut to the kept part, in the copy's pixels, and its target cut alike; the
    // turn stays about the whole quad's centre. False when nothing of the quad was kept.
    static bool placeInKept(const Quad& quad, const SDL_Rect& kept, SDL_Rect& source, SDL_FRect& target, SDL_FPoint& centre)
    {
        SDL_Rect cut{};
        if (!SDL_IntersectRect(&quad.source, &kept, &cut)) {
            return false;
        }
        const float across = quad.target.w / static_cast<float>(quad.source.w);
        const float down = quad.target.h / static_cast<float>(quad.source.h);
        const int left = (quad.flip & SDL_FLIP_HORIZONTAL) ? quad.source.x + quad.source.w - (cut.x + cut.w) : cut.x - quad.source.x;
        const int top = (quad.flip & SDL_FLIP_VERTICAL) ? quad.source.y + quad.source.h - (cut.y + cut.h) : cut.y - quad.source.y;
        source = {cut.x - kept.x, cut.y - kept.y, cut.w, cut.h};
        target = {quad.target.x + left * across, quad.target.y + top * down, cut.w * across, cut.h * down};
        centre = {quad.target.x + quad.target.w / 2.0f - target.x, quad.target.y + quad.target.h / 2.0f - target.y};
        return true;
    }

    // The smallest box holding every pixel that is not fully transparent; the whole picture when
    // every pixel is (a stand-in picture).
    static SDL_Rect visibleBox(const SDL_Surface& pixels)
    {
        int left = pixels.w;
        int top = pixels.h;
        int right = -1;
        int bottom = -1;
        for (int y = 0; y < pixels.h; ++y) {
            const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(pixels.pixels) + y * pixels.pitch);
            for (int x = 0; x < pixels.w; ++x) {
                if ((row[x] >> 24) != 0) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
        }
        if (right < 0) {
            return {0, 0, pixels.w, pixels.h};
        }
        return {left, top, right - left + 1, bottom - top + 1};
    }

    static SDL_Surface* cutOut(SDL_Surface* pixels, const SDL_Rect& box)
    {
        SDL_Surface* part = SDL_CreateRGBSurfaceWithFormat(0, box.w, box.h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (part) {
            SDL_SetSurfaceBlendMode(pixels, SDL_BLENDMODE_NONE);
            SDL_Rect from = box;
            SDL_BlitSurface(pixels, &from, part, nullptr);
        }
        SDL_FreeSurface(pixels);
        return part;
    }

    Picture loadPicture(const std::string& path)
    {
        SDL_Surface* decoded = IMG_Load(path.c_str());
        SDL_Surface* converted = decoded ? SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
        SDL_FreeSurface(decoded);
        if (!converted) {
            // A particle file's embedded picture: any small picture of its size costs the same.
            converted = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
        }
        Picture picture;
        if (!converted) {
            return picture;
        }
        picture.kept = {0, 0, converted->w, converted->h};
        if (trimmed_) {
            picture.kept = visibleBox(*converted);
            converted = cutOut(converted, picture.kept);
        }
        picture.texture = converted ? SDL_CreateTextureFromSurface(renderer_, converted) : nullptr;
        SDL_FreeSurface(converted);
        SDL_SetTextureScaleMode(picture.texture, SDL_ScaleModeLinear);
        return picture;
    }

    SDL_Renderer* renderer_;
    bool trimmed_;
    std::map<std::string, Picture> textures_;
};

}  // namespace bench
