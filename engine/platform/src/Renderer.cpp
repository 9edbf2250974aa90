#include "engine/platform/Renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <unordered_set>

#include "engine/platform/LargeBlocks.h"
#include "engine/platform/SdlTexture.h"

namespace engine {
namespace {

constexpr std::uint32_t kGlZero = 0;
constexpr std::uint32_t kGlOne = 1;
constexpr std::uint32_t kGlDstColor = 0x306;
// Below this many square pixels a quad cannot show.
constexpr float kMinimumPixelArea = 1e-4f;
// Relative cosine between the mapped axes under which they count as perpendicular.
constexpr float kOrthogonalTolerance = 1e-4f;
constexpr float kAngleToleranceDegrees = 1e-3f;
constexpr float kAxisTolerance = 1e-5f;
// A view showing pictures at this share of their size or more keeps whole copies: too little to gain.
constexpr float kLeastShrink = 0.95f;
// The software renderer rotates through a temporary surface of the whole destination size, so a
// rotated copy larger than this many frames goes through triangles instead.
constexpr float kLargestRotatedCopyInFrames = 4.0f;
// SDL's software triangles multiply a texel coordinate by the triangle's doubled area in
// half-pixel units (eight times its area in pixels) in a 32-bit int; past 2^31 the sampled address
// wraps and the blit reads outside the picture. Pieces are kept under half of that.
constexpr double kLargestTexelTimesArea = 1073741824.0;
// More pieces than an 8192-pixel-square frame cut into the smallest pieces (those of an
// 8192-pixel picture) needs.
constexpr double kMostPieces = 4096.0;

// The GL factor pairs particle files use, mapped to what SDL's renderers all support.
SDL_BlendMode blendModeFor(const BlendFunc& blend)
{
    if (blend.destination == kGlOne) {
        return SDL_BLENDMODE_ADD;
    }
    if (blend.source == kGlDstColor && blend.destination == kGlZero) {
        return SDL_BLENDMODE_MOD;
    }
    if (blend.source == kGlOne && blend.destination == kGlZero) {
        return SDL_BLENDMODE_NONE;
    }
    return SDL_BLENDMODE_BLEND;
}

// An opaque quad painted without blending comes out the same, for less work.
SDL_BlendMode blendModeFor(const BlendFunc& blend, bool opaque)
{
    return opaque ? SDL_BLENDMODE_NONE : blendModeFor(blend);
}

SDL_Rect roundedRect(const Rect& rect)
{
    return {static_cast<int>(std::lround(rect.origin.x)), static_cast<int>(std::lround(rect.origin.y)),
            static_cast<int>(std::lround(rect.size.width)), static_cast<int>(std::lround(rect.size.height))};
}

bool near(float value, float target, float tolerance)
{
    return std::fabs(value - target) <= tolerance;
}

bool isSoftware(SDL_Renderer* renderer)
{
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

// A picture of one colour, tinted, is a fill of that colour: the same pixels for less work.
DrawCommand asColourFill(const DrawCommand& command, const Color4B& colour)
{
    const auto times = [](std::uint8_t a, std::uint8_t b) {
        return static_cast<std::uint8_t>((static_cast<int>(a) * static_cast<int>(b) + 127) / 255);
    };
    DrawCommand fill = command;
    fill.kind = DrawCommand::Kind::ColorQuad;
    fill.texture = nullptr;
    fill.color = Color4B(times(command.color.r, colour.r), times(command.color.g, colour.g),
                         times(command.color.b, colour.b), times(command.color.a, colour.a));
    return fill;
}

// Narrows a quad to the part of its picture that the uploaded copy holds, with the rectangle in the
// copy's own pixels (a copy may be smaller than that part); false when the quad shows none of it.
bool narrowToPart(DrawCommand& command, const Rect& part, SDL_Texture* copy)
{
    const Rect shown = command.textureRect;
    const float left = std::max(shown.getMinX(), part.getMinX());
    const float right = std::min(shown.getMaxX(), part.getMaxX());
    const float top = std::max(shown.getMinY(), part.getMinY());
    const float bottom = std::min(shown.getMaxY(), part.getMaxY());
    if (right <= left || bottom <= top) {
        return false;
    }
    const float pointsAcross = command.size.width / shown.size.width;
    const float pointsDown = command.size.height / shown.size.height;
    // Local y runs up and picture rows down: the quad's bottom edge shows the rectangle's last row.
    command.transform = AffineTransform::identity()
                            .translated((left - shown.getMinX()) * pointsAcross, (shown.getMaxY() - bottom) * pointsDown)
                            .then(command.transform);
    command.size = Size((right - left) * pointsAcross, (bottom - top) * pointsDown);
    int copyWidth = 0;
    int copyHeight = 0;
    SDL_QueryTexture(copy, nullptr, nullptr, &copyWidth, &copyHeight);
    const float copyAcross = static_cast<float>(copyWidth) / part.size.width;
    const float copyDown = static_cast<float>(copyHeight) / part.size.height;
    command.textureRect = Rect((left - part.getMinX()) * copyAcross, (top - part.getMinY()) * copyDown,
                               (right - left) * copyAcross, (bottom - top) * copyDown);
    return true;
}

}  // namespace

// A quad's corners in pixels, in the order of its local (0,0), (w,0), (w,h), (0,h), and the box
// around them.
struct Renderer::Corners {
    SDL_FPoint points[4];
    Rect bounds;

    Corners(const Size& size, const AffineTransform& toPixels) : bounds(toPixels.apply(Rect(Vec2(), size)))
    {
        const Vec2 local[4] = {{0.0f, 0.0f}, {size.width, 0.0f}, {size.width, size.height}, {0.0f, size.height}};
        for (int i = 0; i < 4; ++i) {
            const Vec2 pixel = toPixels.apply(local[i]);
            points[i] = {pixel.x, pixel.y};
        }
    }
};

// Consecutive triangle quads that share a texture and a blend mode go out in one RenderGeometry call.
struct Renderer::Batch {
    SDL_Texture* texture = nullptr;
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
};

Renderer::Renderer(SDL_Renderer* renderer)
    : renderer_(renderer), uploads_(std::make_shared<UploadedPictures>()), software_(isSoftware(renderer)),
      culler_(software_), batch_(std::make_unique<Batch>())
{
    // Software frames are the headless runs' and screenshots': every picture shows in them.
    uploads_->setWaitsForEveryCopy(software_);
}

Renderer::~Renderer()
{
    // Textures check this list is alive before destroying their uploaded copy; SDL frees them with the renderer.
    uploads_.reset();
    SDL_DestroyRenderer(renderer_);
    if (resizing_) {
        LargeBlocks::resizeEnded();
    }
}

void Renderer::setGeometry(const ViewGeometry& geometry)
{
    const bool hadFrame = geometry_.getFrameWidth() > 0 && geometry_.getFrameHeight() > 0;
    if (hadFrame && (geometry.getFrameWidth() != geometry_.getFrameWidth() ||
                     geometry.getFrameHeight() != geometry_.getFrameHeight())) {
        noteResize();
    }
    geometry_ = geometry;
    // A GL renderer keeps its copies at the size the view shows pictures where that is smaller; the
    // software renderer keeps them whole, so headless frames and screenshots keep every pixel.
    const float scale = geometry.getScale();
    uploads_->setScale(!software_ && scale < kLeastShrink ? scale : 1.0f);
}

void Renderer::draw(const DrawList& frame)
{
    endResizeBy(frame.time);
    uploads_->beginFrame(frame.time);
    if (frame.screen != screen_) {
        screen_ = frame.screen;
        letGoOfCopiesNotIn(frame);
    }
    lostOpaque_ = false;
    drewFinal_ = true;
    paint(frame);
    // A picture found unreadable while drawing hid what lies under it; it no longer counts as
    // opaque, so the frame is painted again with that showing.
    if (lostOpaque_) {
        paint(frame);
    }
    drewFinal_ = drewFinal_ && !uploads_->showedStandIn();
    uploads_->releaseUnseen();
}

void Renderer::keepShowing(double time)
{
    endResizeBy(time);
    uploads_->stillShowing(time);
}

// While the frame's size keeps changing GL makes its back buffer again at every size: large blocks
// stay in the heap for reuse (LargeBlocks). The size counts as changed when the scale would (at the
// last frame's time), so the drag ends in the frame whose copies the scale's settling lets be made
// at the new size, and they are mapped alone.
void Renderer::noteResize()
{
    resizedAt_ = uploads_->now();
    if (!resizing_) {
        resizing_ = true;
        LargeBlocks::reuseWhileResizing();
    }
}

void Renderer::endResizeBy(double now)
{
    if (resizing_ && (now - resizedAt_ >= UploadedPictures::kSecondsScaleSettles || now < resizedAt_)) {
        resizing_ = false;
        LargeBlocks::resizeEnded();
    }
}

void Renderer::makeCopies(const DrawList& frame)
{
    uploads_->beginFrame(frame.time);
    for (const DrawCommand& command : frame.commands) {
        const auto* picture = dynamic_cast<const SdlTexture*>(command.texture);
        if (command.kind == DrawCommand::Kind::TexturedQuad && picture && !picture->singleColour()) {
            picture->textureFor(renderer_, uploads_);
        }
    }
}

// The screen before lets its copies go before the new one makes its own, so the two never
// hold copies at once; a picture both show keeps its copy. Copies made ahead for pictures this
// screen's first frame does not draw (pads it may show later, a screen that was skipped) go too.
void Renderer::letGoOfCopiesNotIn(const DrawList& frame)
{
    std::unordered_set<const SdlTexture*> drawn;
    for (const DrawCommand& command : frame.commands) {
        if (const auto* picture = dynamic_cast<const SdlTexture*>(command.texture)) {
            drawn.insert(picture);
        }
    }
    uploads_->releaseAllBut(drawn);
    SdlTexture::dropPreparedAheadBut(drawn);
    // A software GL (llvmpipe) holds the textures the last frame drew until the next frame's drawing
    // begins. A clear sent now (the frame clears the whole target again first) makes it give the
    // copies just let go back before this frame makes its own: the two screens' are never held at once.
    if (!software_) {
        SDL_RenderClear(renderer_);
        SDL_RenderFlush(renderer_);
    }
}

void Renderer::paint(const DrawList& frame)
{
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    const SDL_Rect viewport = roundedRect(geometry_.getViewport());
    const Color4B& clear = frame.clearColor;
    // Without bars the design area is the whole target: one clear, no second full-frame fill.
    const bool bars = viewport.x > 0 || viewport.y > 0 || viewport.w < geometry_.getFrameWidth() ||
                      viewport.h < geometry_.getFrameHeight();
    if (bars) {
        SDL_SetRenderDrawColor(renderer_, barColor_.r, barColor_.g, barColor_.b, 255);
        SDL_RenderClear(renderer_);
    }
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
    if (bars) {
        SDL_RenderFillRect(renderer_, &viewport);
        SDL_RenderSetClipRect(renderer_, &viewport);
    } else {
        SDL_RenderClear(renderer_);
    }
    if (culling_) {
        for (const OcclusionCuller::Visible& visible : culler_.cull(frame, geometry_)) {
            drawingOpaque_ = visible.opaque;
            drawCommand(frame.commands[visible.index]);
        }
    } else {
        drawingOpaque_ = false;
        for (const DrawCommand& command : frame.commands) {
            drawCommand(command);
        }
    }
    flushBatch();
    SDL_RenderSetClipRect(renderer_, nullptr);
}

void Renderer::drawCommand(const DrawCommand& command)
{
    if (command.color.a == 0 || command.size.isEmpty()) {
        return;
    }
    const AffineTransform toPixels = command.transform.then(geometry_.designToPixelTransform());
    const float determinant = toPixels.a * toPixels.d - toPixels.b * toPixels.c;
    if (std::fabs(determinant) * command.size.width * command.size.height < kMinimumPixelArea) {
        return;
    }
    const Corners corners(command.size, toPixels);
    if (!corners.bounds.intersectsRect(geometry_.getViewport())) {
        return;
    }
    if (command.kind == DrawCommand::Kind::ColorQuad) {
        drawColorQuad(command, toPixels, corners);
        return;
    }
    const auto* picture = dynamic_cast<const SdlTexture*>(command.texture);
    if (picture && picture->singleColour() && !command.textureRect.size.isEmpty()) {
        drawColorQuad(asColourFill(command, *picture->singleColour()), toPixels, corners);
        return;
    }
    SDL_Texture* texture = picture ? picture->textureFor(renderer_, uploads_) : nullptr;
    if (!texture) {
        lostOpaque_ = lostOpaque_ || drawingOpaque_;
        drewFinal_ = false;
        return;
    }
    if (command.textureRect.size.isEmpty()) {
        return;
    }
    const Rect part = picture->copiedPart();
    int copyWidth = 0;
    int copyHeight = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &copyWidth, &copyHeight);
    if (copyWidth == picture->pixelsWide() && copyHeight == picture->pixelsHigh() &&
        part == Rect(0.0f, 0.0f, static_cast<float>(copyWidth), static_cast<float>(copyHeight))) {
        drawPicture(command, texture, toPixels, corners);
        return;
    }
    DrawCommand narrowed = command;
    if (narrowToPart(narrowed, part, texture)) {
        const AffineTransform narrowedToPixels = narrowed.transform.then(geometry_.designToPixelTransform());
        drawPicture(narrowed, texture, narrowedToPixels, Corners(narrowed.size, narrowedToPixels));
    }
}

void Renderer::drawPicture(const DrawCommand& command, SDL_Texture* texture, const AffineTransform& toPixels,
                           const Corners& corners)
{
    if (!drawAsCopy(command, texture, toPixels)) {
        addToBatch(command, texture, corners);
    }
}

void Renderer::drawColorQuad(const DrawCommand& command, const AffineTransform& toPixels, const Corners& corners)
{
    const bool axisAligned = (near(toPixels.b, 0.0f, kAxisTolerance) && near(toPixels.c, 0.0f, kAxisTolerance)) ||
                             (near(toPixels.a, 0.0f, kAxisTolerance) && near(toPixels.d, 0.0f, kAxisTolerance));
    if (!axisAligned) {
        addToBatch(command, nullptr, corners);
        return;
    }
    flushBatch();
    const Rect bounds = corners.bounds;
    const SDL_FRect box{bounds.origin.x, bounds.origin.y, bounds.size.width, bounds.size.height};
    const Color4B& colour = command.color;
    SDL_SetRenderDrawBlendMode(renderer_, blendModeFor(command.blend, drawingOpaque_));
    SDL_SetRenderDrawColor(renderer_, colour.r, colour.g, colour.b, colour.a);
    SDL_RenderFillRectF(renderer_, &box);
}

bool Renderer::drawAsCopy(const DrawCommand& command, SDL_Texture* texture, const AffineTransform& toPixels)
{
    // The picture's right and downward axes in pixels; RenderCopyEx can only draw them perpendicular.
    const Vec2 axisRight{toPixels.a, toPixels.b};
    const Vec2 axisDown{-toPixels.c, -toPixels.d};
    const float lengthRight = axisRight.length();
    const float lengthDown = axisDown.length();
    const float dot = axisRight.x * axisDown.x + axisRight.y * axisDown.y;
    if (std::fabs(dot) > kOrthogonalTolerance * lengthRight * lengthDown) {
        return false;
    }
    const float radians = std::atan2(axisRight.y, axisRight.x);
    const float downScale = -std::sin(radians) * axisDown.x + std::cos(radians) * axisDown.y;
    double degrees = radians * 180.0f / std::numbers::pi_v<float>;
    SDL_RendererFlip flip = downScale < 0.0f ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE;
    if (flip == SDL_FLIP_VERTICAL && near(static_cast<float>(std::fabs(degrees)), 180.0f, kAngleToleranceDegrees)) {
        // Half a turn plus a vertical flip is a plain mirror, which needs no rotation.
        degrees = 0.0;
        flip = SDL_FLIP_HORIZONTAL;
    }
    const bool rotated = !near(static_cast<float>(degrees), 0.0f, kAngleToleranceDegrees);
    const Rect placed = OcclusionCuller::copyTarget(command.size, toPixels);
    SDL_FRect target{placed.origin.x, placed.origin.y, placed.size.width, placed.size.height};
    const float width = target.w;
    const float height = target.h;

    SDL_Rect source = roundedRect(command.textureRect);
    if (software_) {
        const float frameArea = static_cast<float>(geometry_.getFrameWidth() * geometry_.getFrameHeight());
        if (rotated && width * height > kLargestRotatedCopyInFrames * frameArea) {
            return false;
        }
        // It also scales through a temporary surface of the whole destination when that crosses
        // the edge: an upright copy is cut to the frame first.
        const bool scaled = !near(width, static_cast<float>(source.w), 0.5f) ||
                            !near(height, static_cast<float>(source.h), 0.5f);
        const bool inside = target.x >= 0.0f && target.y >= 0.0f &&
                            target.x + target.w <= static_cast<float>(geometry_.getFrameWidth()) &&
                            target.y + target.h <= static_cast<float>(geometry_.getFrameHeight());
        if (scaled && !inside && (rotated || flip != SDL_FLIP_NONE || !cutToFrame(source, target))) {
            return false;
        }
    }
    flushBatch();
    const Color4B& colour = command.color;
    SDL_SetTextureColorMod(texture, colour.r, colour.g, colour.b);
    SDL_SetTextureAlphaMod(texture, colour.a);
    SDL_SetTextureBlendMode(texture, blendModeFor(command.blend, drawingOpaque_));
    if (!rotated && flip == SDL_FLIP_NONE) {
        SDL_RenderCopyF(renderer_, texture, &source, &target);
    } else {
        SDL_RenderCopyExF(renderer_, texture, &source, &target, degrees, nullptr, flip);
    }
    return true;
}

// The part of an upright scaled copy inside the frame, cut on whole texels of the source; the cut
// edges land within a pixel of the frame's edges (SDL itself places a copy only to whole pixels) and
// are pulled onto them. False when a texel is too large for that (a picture blown up many times).
bool Renderer::cutToFrame(SDL_Rect& source, SDL_FRect& target) const
{
    struct Span {
        float start;
        float length;
        int texel;
        int texels;
    };
    const auto cut = [](Span& span, float limit) {
        const float perTexel = span.length / static_cast<float>(span.texels);
        const float first = std::max(0.0f, -span.start) / perTexel;
        const float last = (std::min(limit, span.start + span.length) - span.start) / perTexel;
        const int from = std::clamp(static_cast<int>(std::floor(first)), 0, span.texels);
        const int to = std::clamp(static_cast<int>(std::ceil(last)), from, span.texels);
        const float start = span.start + static_cast<float>(from) * perTexel;
        const float end = span.start + static_cast<float>(to) * perTexel;
        if (to == from || start < -1.0f || end > limit + 1.0f) {
            return false;
        }
        const float kept = std::max(start, 0.0f);
        span = {kept, std::min(end, limit) - kept, span.texel + from, to - from};
        return true;
    };
    Span across{target.x, target.w, source.x, source.w};
    Span down{target.y, target.h, source.y, source.h};
    if (source.w <= 0 || source.h <= 0 || !cut(across, static_cast<float>(geometry_.getFrameWidth())) ||
        !cut(down, static_cast<float>(geometry_.getFrameHeight()))) {
        return false;
    }
    source = {across.texel, down.texel, across.texels, down.texels};
    target = {across.start, down.start, across.length, down.length};
    return true;
}

void Renderer::addToBatch(const DrawCommand& command, SDL_Texture* texture, const Corners& corners)
{
    const SDL_BlendMode blend = blendModeFor(command.blend, drawingOpaque_);
    if (batch_->texture != texture || batch_->blend != blend) {
        flushBatch();
        batch_->texture = texture;
        batch_->blend = blend;
    }
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
    int textureWidth = 0;
    int textureHeight = 0;
    if (texture && SDL_QueryTexture(texture, nullptr, nullptr, &textureWidth, &textureHeight) == 0) {
        const Rect& rect = command.textureRect;
        left = rect.getMinX() / static_cast<float>(textureWidth);
        right = rect.getMaxX() / static_cast<float>(textureWidth);
        top = rect.getMinY() / static_cast<float>(textureHeight);
        bottom = rect.getMaxY() / static_cast<float>(textureHeight);
    }
    // Local y is up, texture rows go down: the quad's bottom edge samples the rect's last row.
    const SDL_FPoint textureCorners[4] = {{left, bottom}, {right, bottom}, {right, top}, {left, top}};
    const SDL_Color colour{command.color.r, command.color.g, command.color.b, command.color.a};
    std::vector<SDL_Vertex> polygon;
    for (int i = 0; i < 4; ++i) {
        polygon.push_back({corners.points[i], colour, textureCorners[i]});
    }
    // SDL's software triangles sample the wrong texels where a triangle leaves the target, so
    // the quad is cut to the target first, and a textured one into pieces small enough for the
    // rasteriser's integers; every piece stays convex and goes out as a fan.
    const Rect target(0.0f, 0.0f, static_cast<float>(geometry_.getFrameWidth()),
                      static_cast<float>(geometry_.getFrameHeight()));
    polygon = clipToRect(polygon, target);
    if (polygon.size() < 3) {
        return;
    }
    const float side = texture ? largestPieceSide(textureWidth, textureHeight)
                               : std::max(target.size.width, target.size.height);
    const std::vector<std::vector<SDL_Vertex>> pieces = cutIntoPieces(polygon, side);
    for (const std::vector<SDL_Vertex>& piece : pieces) {
        addFan(piece, pieces.size() > 1);
    }
}

void Renderer::addFan(const std::vector<SDL_Vertex>& piece, bool aroundCentre)
{
    const int first = static_cast<int>(batch_->vertices.size());
    batch_->vertices.insert(batch_->vertices.end(), piece.begin(), piece.end());
    const int count = static_cast<int>(piece.size());
    if (!aroundCentre) {
        for (int i = 1; i + 1 < count; ++i) {
            batch_->indices.insert(batch_->indices.end(), {first, first + i, first + i + 1});
        }
        return;
    }
    // SDL's software renderer turns two triangles that make an upright rectangle into a copy whose
    // corners it cuts to whole pixels, which leaves a line unpainted between neighbouring pieces;
    // triangles around the centre never make such a pair.
    SDL_Vertex centre = piece.front();
    for (int i = 1; i < count; ++i) {
        centre = interpolate(centre, piece[static_cast<std::size_t>(i)], 1.0f / static_cast<float>(i + 1));
    }
    const int middle = first + count;
    batch_->vertices.push_back(centre);
    for (int i = 0; i < count; ++i) {
        batch_->indices.insert(batch_->indices.end(), {middle, first + i, first + (i + 1) % count});
    }
}

// In double, and each cut vertex put exactly on the edge it was cut at: in float, a quad
// reaching 1e16 pixels or more came back from the cut millions of pixels outside the area.
std::vector<SDL_Vertex> Renderer::clipToRect(std::vector<SDL_Vertex> polygon, const Rect& area)
{
    // Each edge of the area as (axis, limit, keep the side below the limit).
    const struct {
        bool alongX;
        double limit;
        bool keepBelow;
    } edges[] = {{true, area.getMinX(), false},
                 {true, area.getMaxX(), true},
                 {false, area.getMinY(), false},
                 {false, area.getMaxY(), true}};
    for (const auto& edge : edges) {
        std::vector<SDL_Vertex> kept;
        const auto coordinate = [&](const SDL_Vertex& vertex) {
            return static_cast<double>(edge.alongX ? vertex.position.x : vertex.position.y);
        };
        const auto inside = [&](const SDL_Vertex& vertex) {
            return edge.keepBelow ? coordinate(vertex) <= edge.limit : coordinate(vertex) >= edge.limit;
        };
        for (size_t i = 0; i < polygon.size(); ++i) {
            const SDL_Vertex& current = polygon[i];
            const SDL_Vertex& next = polygon[(i + 1) % polygon.size()];
            if (inside(current)) {
                kept.push_back(current);
            }
            if (inside(current) != inside(next)) {
                const double t = (edge.limit - coordinate(current)) / (coordinate(next) - coordinate(current));
                SDL_Vertex cut = interpolate(current, next, t);
                (edge.alongX ? cut.position.x : cut.position.y) = static_cast<float>(edge.limit);
                kept.push_back(cut);
            }
        }
        polygon = std::move(kept);
        if (polygon.empty()) {
            break;
        }
    }
    // What rounding leaves a hair outside is put back on the edge.
    for (SDL_Vertex& vertex : polygon) {
        vertex.position.x = std::clamp(vertex.position.x, area.getMinX(), area.getMaxX());
        vertex.position.y = std::clamp(vertex.position.y, area.getMinY(), area.getMaxY());
    }
    return polygon;
}

float Renderer::largestPieceSide(int textureWidth, int textureHeight)
{
    // A triangle inside a square of side s covers at most s * s / 2 pixels; one more pixel on the
    // side allows for SDL rounding the corners to whole pixels.
    const double texel = std::max({textureWidth, textureHeight, 1});
    return static_cast<float>(std::floor(std::sqrt(kLargestTexelTimesArea / (4.0 * texel))) - 1.0);
}

// The grid is counted in whole steps, never walked by adding the side to a float: far from zero an
// added side is lost to rounding and the walk never ends. A polygon needing more pieces than any
// frame can hold (one not clipped to the frame first) is not cut at all.
std::vector<std::vector<SDL_Vertex>> Renderer::cutIntoPieces(const std::vector<SDL_Vertex>& polygon, float side)
{
    double left = polygon.front().position.x;
    double top = polygon.front().position.y;
    double right = left;
    double bottom = top;
    for (const SDL_Vertex& vertex : polygon) {
        left = std::min(left, static_cast<double>(vertex.position.x));
        right = std::max(right, static_cast<double>(vertex.position.x));
        top = std::min(top, static_cast<double>(vertex.position.y));
        bottom = std::max(bottom, static_cast<double>(vertex.position.y));
    }
    if (right - left <= side && bottom - top <= side) {
        return {polygon};
    }
    // Cuts on whole pixels, so neighbouring pieces share their edge exactly.
    const double step = std::max(1.0, std::floor(static_cast<double>(side)));
    left = std::floor(left);
    top = std::floor(top);
    const double columns = std::ceil((right - left) / step);
    const double rows = std::ceil((bottom - top) / step);
    if (!(columns * rows <= kMostPieces)) {
        return {};
    }
    std::vector<std::vector<SDL_Vertex>> pieces;
    for (int row = 0; row < static_cast<int>(rows); ++row) {
        for (int column = 0; column < static_cast<int>(columns); ++column) {
            const Rect square(static_cast<float>(left + column * step), static_cast<float>(top + row * step),
                              static_cast<float>(step), static_cast<float>(step));
            std::vector<SDL_Vertex> piece = clipToRect(polygon, square);
            if (piece.size() >= 3) {
                pieces.push_back(std::move(piece));
            }
        }
    }
    return pieces;
}

SDL_Vertex Renderer::interpolate(const SDL_Vertex& from, const SDL_Vertex& to, double t)
{
    const auto mix = [t](float a, float b) {
        return static_cast<float>(static_cast<double>(a) + (static_cast<double>(b) - a) * t);
    };
    return {{mix(from.position.x, to.position.x), mix(from.position.y, to.position.y)},
            from.color,
            {mix(from.tex_coord.x, to.tex_coord.x), mix(from.tex_coord.y, to.tex_coord.y)}};
}

void Renderer::flushBatch()
{
    if (batch_->vertices.empty()) {
        return;
    }
    if (batch_->texture) {
        // The tint travels in the vertex colours.
        SDL_SetTextureColorMod(batch_->texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(batch_->texture, 255);
        SDL_SetTextureBlendMode(batch_->texture, batch_->blend);
    } else {
        SDL_SetRenderDrawBlendMode(renderer_, batch_->blend);
    }
    SDL_RenderGeometry(renderer_, batch_->texture, batch_->vertices.data(), static_cast<int>(batch_->vertices.size()),
                       batch_->indices.data(), static_cast<int>(batch_->indices.size()));
    batch_->vertices.clear();
    batch_->indices.clear();
}

}  // namespace engine
