#pragma once

#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/platform/OcclusionCuller.h"
#include "engine/platform/UploadedPictures.h"
#include "engine/platform/ViewGeometry.h"
#include "engine/scene/DrawList.h"

struct SDL_Renderer;
struct SDL_FRect;
struct SDL_Rect;
struct SDL_Texture;
struct SDL_Vertex;

namespace engine {

// Draws a frame's DrawList with an SDL renderer, mapping design points to pixels through the view
// geometry. A quad whose transform is a rotation and a scale (with flips) is one RenderCopy(Ex),
// the cheapest path in SDL's software renderer (an upright scaled copy crossing the target's edge is
// cut to the target first); any other transform (skew, non-uniform scale under rotation), and on the
// software renderer a turned scaled quad crossing the edge, goes into batched RenderGeometry
// triangles. A picture of one colour is a colour fill. Commands that cannot show (alpha 0, no area,
// off screen, wholly under an opaque quad) are skipped, and opaque quads are drawn without blending
// (OcclusionCuller). A picture's copy may hold only the part inside its transparent margin
// (SdlTexture::copiedPart), and on GL be made at the size the view shows pictures where that is
// smaller (an older copy at another size is drawn scaled until the new one is ready); quads are
// narrowed to that part, in the copy's pixels. Copies of pictures not drawn for half a second of
// game time are let go (UploadedPictures). Platform-internal: owned by SdlView.
class Renderer {
public:
    // Takes ownership of the SDL renderer.
    explicit Renderer(SDL_Renderer* renderer);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    void setGeometry(const ViewGeometry& geometry);
    const ViewGeometry& getGeometry() const { return geometry_; }
    // The colour of the bars outside the design area (black until set).
    void setBarColor(const Color3B& colour) { barColor_ = colour; }
    // Clears the whole target (bars in their colour, design area in the list's clear colour) and draws the list.
    void draw(const DrawList& frame);
    // The last frame drawn showed every picture it names as it will stay: none missing, none drawn
    // from a copy still being replaced. Drawing the same list again would change no pixel.
    bool drewFinalFrame() const { return drewFinal_; }
    bool drawsInSoftware() const { return software_; }
    // Makes the copies of the list's pictures that drawing it would make, and draws nothing.
    void makeCopies(const DrawList& frame);
    // The last frame drawn stays on screen, undrawn, at game time `time`.
    void keepShowing(double time);
    SDL_Renderer* sdlRenderer() const { return renderer_; }
    // Off: every command is drawn, blended as it asks; the reference culled frames are held to.
    void setCulling(bool culling) { culling_ = culling; }
    // The pictures this renderer holds a copy of: those drawn in the last half second of game time.
    const UploadedPictures& uploadedPictures() const { return *uploads_; }

private:
    struct Corners;
    // Clears and draws the list once.
    void paint(const DrawList& frame);
    void letGoOfCopiesNotIn(const DrawList& frame);
    void noteResize();
    void endResizeBy(double now);
    void drawCommand(const DrawCommand& command);
    void drawPicture(const DrawCommand& command, SDL_Texture* texture, const AffineTransform& toPixels,
                     const Corners& corners);
    void drawColorQuad(const DrawCommand& command, const AffineTransform& toPixels, const Corners& corners);
    bool drawAsCopy(const DrawCommand& command, SDL_Texture* texture, const AffineTransform& toPixels);
    bool cutToFrame(SDL_Rect& source, SDL_FRect& target) const;
    void addToBatch(const DrawCommand& command, SDL_Texture* texture, const Corners& corners);
    // Appends a convex piece's triangles: a fan from its first corner, or around its centre.
    void addFan(const std::vector<SDL_Vertex>& piece, bool aroundCentre);
    void flushBatch();
    // Cuts a convex polygon in pixels to a rectangle of pixels, interpolating texture coordinates.
    static std::vector<SDL_Vertex> clipToRect(std::vector<SDL_Vertex> polygon, const Rect& area);
    // The side of the largest square piece of a picture of this size that SDL's software
    // rasteriser can texture without overflowing.
    static float largestPieceSide(int textureWidth, int textureHeight);
    // A convex polygon cut by a grid of squares of that side into convex pieces; none when that would
    // take more pieces than a frame ever needs.
    static std::vector<std::vector<SDL_Vertex>> cutIntoPieces(const std::vector<SDL_Vertex>& polygon, float side);
    static SDL_Vertex interpolate(const SDL_Vertex& from, const SDL_Vertex& to, double t);

    SDL_Renderer* renderer_;
    std::shared_ptr<UploadedPictures> uploads_;
    bool software_ = false;
    ViewGeometry geometry_;
    Color3B barColor_ = Color3B::black();
    OcclusionCuller culler_;
    // The command being drawn is opaque: it needs no blending.
    bool drawingOpaque_ = false;
    // A quad taken as opaque could not be drawn in this frame.
    bool lostOpaque_ = false;
    // No picture of the frame being drawn was left out for want of its copy.
    bool drewFinal_ = false;
    bool culling_ = true;
    // The screen the last frame showed (DrawList::screen).
    const void* screen_ = nullptr;
    // A resize is under way (LargeBlocks keeps large blocks for reuse); the frame's size last
    // changed at game time resizedAt_.
    bool resizing_ = false;
    double resizedAt_ = 0.0;

    struct Batch;
    std::unique_ptr<Batch> batch_;
};

}  // namespace engine
