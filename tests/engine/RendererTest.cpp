#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

#include "PlatformTestSupport.h"
#include "engine/platform/EngineContext.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/LargeBlocks.h"
#include "engine/platform/Renderer.h"
#include "engine/platform/SdlTexture.h"
#include "engine/platform/SdlView.h"
#include "engine/platform/TextureCache.h"

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
#include <malloc.h>
#define TIDEPOOL_GLIBC_HEAP 1
#endif

using namespace engine;

namespace {

// Not black, and further from black than the tolerance of `near`, so cleared background and black
// letterbox bars can be told apart.
constexpr Color4B kClear{10, 20, 30, 255};
constexpr Color4B kWhite{255, 255, 255, 255};
constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kGreen{0, 255, 0, 255};
constexpr Color4B kBlue{0, 0, 255, 255};
constexpr Color4B kYellow{255, 255, 0, 255};

// Local quad space to world: the anchor goes to `position`, then scale, a clockwise turn, placement.
AffineTransform placed(Vec2 position, Size size, float degrees = 0.0f, float scaleX = 1.0f, float scaleY = 1.0f)
{
    // The order matters: moving the middle of the quad to the origin first makes scaling,
    // mirroring and turning happen about the middle. A 16 x 16 quad placed at (100, 200) covers 92
    // to 108 across and 192 to 208 up.
    return AffineTransform::identity()
        .translated(-size.width / 2.0f, -size.height / 2.0f)
        .scaled(scaleX, scaleY)
        .rotatedClockwise(degrees)
        .translated(position.x, position.y);
}

// `size` is the quad in local points and is independent of the picture's own size, so the picture
// is stretched to fit. It should match the size given to `placed`, or the quad ends up off centre.
DrawCommand sprite(const RefPtr<Texture>& texture, Size size, const AffineTransform& transform,
                   Color4B colour = kWhite, BlendFunc blend = BlendFunc::alphaBlend())
{
    DrawCommand command;
    command.kind = DrawCommand::Kind::TexturedQuad;
    command.texture = texture.get();
    // The whole picture is the default; a test that wants a part of it overwrites `textureRect` on
    // the returned command.
    command.textureRect = Rect({0, 0}, texture->getContentSize());
    command.size = size;
    command.transform = transform;
    command.color = colour;
    command.blend = blend;
    return command;
}

// With an identity transform the quad starts at the origin and grows right and up, so {800, 1280}
// fills the design area without going through `placed`.
DrawCommand colourQuad(Size size, const AffineTransform& transform, Color4B colour,
                       BlendFunc blend = BlendFunc::alphaBlend())
{
    DrawCommand command;
    command.kind = DrawCommand::Kind::ColorQuad;
    command.size = size;
    command.transform = transform;
    command.color = colour;
    command.blend = blend;
    return command;
}

::testing::AssertionResult near(Color4B actual, Color4B expected, int tolerance = 3)
{
    // Alpha is left out, so the alpha of an expected colour has no effect on the result. The
    // differences are signed ints, which lets one check cover both directions.
    const int deltas[] = {actual.r - expected.r, actual.g - expected.g, actual.b - expected.b};
    for (int delta : deltas) {
        // The tolerance is inclusive: with the default of 3, a channel of 252 still matches 255
        // and 251 does not. It absorbs rounding in blending and scaling.
        if (std::abs(delta) > tolerance) {
            return ::testing::AssertionFailure() << "got (" << int(actual.r) << "," << int(actual.g) << ","
                                                 << int(actual.b) << ") wanted (" << int(expected.r) << ","
                                                 << int(expected.g) << "," << int(expected.b) << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

class RendererTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        context.files().setResourceRoot(platformtest::fixtureRoot());
        context.files().addSearchPath("pictures");
        view = SdlView::createHeadless(800, 1280);
        ASSERT_TRUE(view);
        frame.clearColor = kClear;
    }

    RefPtr<Texture> picture(const char* name) { return context.textures().addImage(name); }

    // The colour at a design point of the 800 x 1280 frame.
    Color4B at(float x, float y)
    {
        // The first probe presents the frame and later ones reuse that picture. Commands added
        // after a probe stay unseen until the test sets `pixels` back to empty.
        if (pixels.pixels.empty()) {
            view->present(frame);
            pixels = view->readFrame();
        }
        // Rows count down from the top, so design y 200 is row 1080. A y of 0 would ask for row
        // 1280, one past the last, so probes at the bottom edge start at 1.
        return pixels.at(static_cast<int>(x), static_cast<int>(1280.0f - y));
    }

    RefPtr<SdlView> view;
    DrawList frame;
    SdlView::Frame pixels;
    // After the view, so its pictures go while the view's renderer is still there.
    EngineContext context{Size(800.0f, 1280.0f)};
};

TEST_F(RendererTest, ATintedSpriteShowsItsColourWhereItIsPlaced)
{
    // The sprite ends at 108 across and 208 up, so the probe at (93, 193) is just inside its
    // corner and those at 110 and 210 are two points outside.
    frame.commands.push_back(sprite(picture("white.png"), {16, 16}, placed({100, 200}, {16, 16}), kRed));
    EXPECT_TRUE(near(at(100, 200), kRed));
    EXPECT_TRUE(near(at(93, 193), kRed));
    EXPECT_TRUE(near(at(110, 200), kClear));
    EXPECT_TRUE(near(at(100, 210), kClear));
    EXPECT_TRUE(near(at(400, 640), kClear));
}

TEST_F(RendererTest, OpacityBlendsOverWhatIsBelow)
{
    frame.commands.push_back(colourQuad({800, 1280}, AffineTransform::identity(), kBlue));
    // Alpha 128 gives 255 * 128 / 255 = 128 of red and leaves 255 * 127 / 255 = 127 of the blue
    // below. The sprite spans 350 to 450 across, so the probe at 300 sees plain blue.
    frame.commands.push_back(sprite(picture("white.png"), {100, 100}, placed({400, 640}, {100, 100}), {255, 0, 0, 128}));
    EXPECT_TRUE(near(at(400, 640), {128, 0, 127, 255}));
    EXPECT_TRUE(near(at(300, 640), kBlue));
}

TEST_F(RendererTest, PicturesKeepTheirOrientationAndSubRects)
{
    RefPtr<Texture> halves = picture("halves.png");  // red left, blue right
    RefPtr<Texture> tophalf = picture("tophalf.png");  // green top, yellow bottom
    frame.commands.push_back(sprite(halves, {200, 100}, placed({200, 300}, {200, 100})));
    frame.commands.push_back(sprite(tophalf, {100, 200}, placed({600, 300}, {100, 200})));
    // This quad covers 150 to 250 across. Were the sub-rectangle ignored, the probe at 170 would
    // fall on the red half; with it, both probes are blue.
    DrawCommand rightHalf = sprite(halves, {100, 100}, placed({200, 800}, {100, 100}));
    rightHalf.textureRect = Rect(10, 0, 10, 10);
    frame.commands.push_back(rightHalf);
    // A negative scale flips the quad about its middle, so it still covers 500 to 700 across and
    // just the colours change sides.
    frame.commands.push_back(sprite(halves, {200, 100}, placed({600, 800}, {200, 100}, 0.0f, -1.0f, 1.0f)));
    frame.commands.push_back(sprite(tophalf, {100, 200}, placed({400, 1100}, {100, 200}, 0.0f, 1.0f, -1.0f)));

    EXPECT_TRUE(near(at(150, 300), kRed));
    EXPECT_TRUE(near(at(250, 300), kBlue));
    EXPECT_TRUE(near(at(600, 350), kGreen));
    EXPECT_TRUE(near(at(600, 250), kYellow));
    EXPECT_TRUE(near(at(170, 800), kBlue));
    EXPECT_TRUE(near(at(230, 800), kBlue));
    // Mirrored left to right, then top to bottom.
    EXPECT_TRUE(near(at(550, 800), kBlue));
    EXPECT_TRUE(near(at(650, 800), kRed));
    EXPECT_TRUE(near(at(400, 1150), kYellow));
    EXPECT_TRUE(near(at(400, 1050), kGreen));
}

// A 64 x 64 picture, clear but for a red 16 x 16 block at pixels 8..24 across, 4..20 down: its copy
// holds only the block, and every quad of it is narrowed to that part.
RefPtr<Texture> blockInAMargin(const DecodeSources& sources)
{
    std::vector<Color4B> pixels(64 * 64, Color4B(255, 255, 255, 0));
    for (int y = 4; y < 20; ++y) {
        for (int x = 8; x < 24; ++x) {
            pixels[static_cast<std::size_t>(y * 64 + x)] = kRed;
        }
    }
    return SdlTexture::createFromPixels(sources, "block", 64, 64, pixels);
}

struct NarrowCase {
    const char* name;
    AffineTransform transform;
    Rect textureRect;
};

TEST_F(RendererTest, APictureInItsMarginDrawsWhereTheWholePictureWould)
{
    const RefPtr<Texture> block = blockInAMargin(context.decodeSources());
    const Vec2 centre{400, 640};
    const NarrowCase cases[] = {
        {"upright", placed(centre, {64, 64}), Rect(0, 0, 64, 64)},
        {"twice the size", placed(centre, {64, 64}, 0.0f, 2.0f, 2.0f), Rect(0, 0, 64, 64)},
        {"mirrored", placed(centre, {64, 64}, 0.0f, -3.0f, 3.0f), Rect(0, 0, 64, 64)},
        {"upside down", placed(centre, {64, 64}, 0.0f, 3.0f, -3.0f), Rect(0, 0, 64, 64)},
        {"a quarter turn", placed(centre, {64, 64}, 90.0f, 3.0f, 3.0f), Rect(0, 0, 64, 64)},
        {"a part cutting the block", placed(centre, {32, 32}, 0.0f, 4.0f, 4.0f), Rect(16, 0, 32, 32)},
    };
    for (const NarrowCase& test : cases) {
        SCOPED_TRACE(test.name);
        DrawCommand command = sprite(block, test.textureRect.size, test.transform);
        command.textureRect = test.textureRect;
        frame.commands = {command};
        pixels = {};
        // The block's own middle (or what is left of it) in the quad's local points, y up.
        const float middleX = (std::max(8.0f, test.textureRect.getMinX()) + 24.0f) / 2.0f - test.textureRect.getMinX();
        const float middleY = test.textureRect.getMaxY() - 12.0f;
        const Vec2 red = test.transform.apply(Vec2(middleX, middleY));
        const Vec2 clear = test.transform.apply(Vec2(test.textureRect.size.width - 4.0f, 4.0f));
        EXPECT_TRUE(near(at(red.x, red.y), kRed));
        EXPECT_TRUE(near(at(clear.x, clear.y), kClear));
    }
}

TEST_F(RendererTest, ARotatedSpriteCoversTheTurnedRectangle)
{
    // 200 x 40 bars turned a quarter and a twelfth of a turn clockwise.
    frame.commands.push_back(sprite(picture("white.png"), {200, 40}, placed({200, 400}, {200, 40}, 90.0f)));
    // Clockwise with y up means the right end of the bar dips: 80 points along it is about (619,
    // 860).
    frame.commands.push_back(sprite(picture("white.png"), {200, 40}, placed({550, 900}, {200, 40}, 30.0f)));

    EXPECT_TRUE(near(at(200, 310), kWhite));
    EXPECT_TRUE(near(at(200, 490), kWhite));
    // The turned bar spans 180 to 220 across and 300 to 500 up. Unturned, it would span 100 to 300
    // across and cover both of the next two probes.
    EXPECT_TRUE(near(at(290, 400), kClear));
    EXPECT_TRUE(near(at(110, 400), kClear));
    // Along the turned axis (cos 30, -sin 30) and across it.
    EXPECT_TRUE(near(at(550 + 80 * 0.866f, 900 - 80 * 0.5f), kWhite));
    EXPECT_TRUE(near(at(550 - 80 * 0.866f, 900 + 80 * 0.5f), kWhite));
    // 80 points straight to the right lies 80 * sin 30 = 40 points off the bar's axis, beyond its
    // half height of 20. The next probe is 30 points off it.
    EXPECT_TRUE(near(at(550 + 80, 900), kClear));
    EXPECT_TRUE(near(at(550 + 30 * 0.5f, 900 + 30 * 0.866f), kClear));
}

TEST_F(RendererTest, SkewedAndStretchedTurnsDrawAsTriangles)
{
    AffineTransform skew = AffineTransform::identity();
    // A point maps to x + 0.5 * y + 100 across. At height 190 the local y is 90, so the left edge
    // has moved to 145: the probe at 195 is inside, and the one at 105 would be inside only
    // without the skew.
    skew.c = 0.5f;  // x moves by half of y
    skew.tx = 100;
    skew.ty = 100;
    frame.commands.push_back(sprite(picture("white.png"), {100, 100}, skew, kGreen));
    // Turned first and then stretched 2 x 0.5, as a turned child of a stretched parent is.
    const AffineTransform turnedThenStretched =
        AffineTransform::identity().translated(-50, -50).rotatedClockwise(45).scaled(2.0f, 0.5f).translated(500, 700);
    // Uneven stretching after a turn shears the quad, so it is no longer a rectangle that a plain
    // rotated copy could draw. Its x axis becomes (0.707 * 2, -0.707 * 0.5) = (1.414, -0.354) per
    // local point.
    frame.commands.push_back(sprite(picture("white.png"), {100, 100}, turnedThenStretched, kRed));

    EXPECT_TRUE(near(at(100 + 50 + 45, 190), kGreen));
    EXPECT_TRUE(near(at(105, 190), kClear));
    // A sheared diamond: 40 points along the turned x axis is inside, the plain square's corner is not.
    EXPECT_TRUE(near(at(500 + 40 * 1.414f, 700 - 40 * 0.354f), kRed));
    // The diamond reaches 70.7 * 0.5, about 35 points, above its centre, so 45 up is outside,
    // though a plain 100 x 100 square there would contain it.
    EXPECT_TRUE(near(at(500 + 45, 700 + 45), kClear));
}

TEST_F(RendererTest, ColourLayersBlendNormallyOrAdditively)
{
    frame.clearColor = {0, 0, 0, 255};
    frame.commands.push_back(colourQuad({300, 300}, placed({300, 300}, {300, 300}), kRed));
    // The second quad spans 300 to 600 and the first 150 to 450, so the probe at 380 is in the
    // overlap. Adding green to red gives yellow there, while the normally blended pair further up
    // shows just the green on top.
    frame.commands.push_back(colourQuad({300, 300}, placed({450, 300}, {300, 300}), kGreen, BlendFunc::additive()));
    frame.commands.push_back(colourQuad({300, 300}, placed({300, 800}, {300, 300}), kRed));
    frame.commands.push_back(colourQuad({300, 300}, placed({450, 800}, {300, 300}), {0, 255, 0, 255}));
    frame.commands.push_back(
        sprite(picture("white.png"), {60, 60}, placed({200, 350}, {60, 60}), kBlue, BlendFunc::additive()));

    EXPECT_TRUE(near(at(380, 300), kYellow));
    // Below the blue sprite, which starts at 320 up, so the red layer is seen alone.
    EXPECT_TRUE(near(at(200, 250), kRed));
    EXPECT_TRUE(near(at(380, 800), kGreen));
    EXPECT_TRUE(near(at(200, 350), {255, 0, 255, 255}));
}

// A picture of one colour is drawn as a fill of it: the same pixels as the picture drawn through
// its copy (here one whose corner differs by a shade), tinted, translucent, upright or turned.
TEST_F(RendererTest, APictureOfOneColourDrawsAsItsCopyWould)
{
    const std::vector<Color4B> flat(16, Color4B(250, 120, 40, 160));
    std::vector<Color4B> almostFlat = flat;
    almostFlat.back() = Color4B(251, 120, 40, 160);
    const RefPtr<engine::SdlTexture> one = engine::SdlTexture::createFromPixels(context.decodeSources(), "one", 4, 4, flat);
    const RefPtr<engine::SdlTexture> two = engine::SdlTexture::createFromPixels(context.decodeSources(), "two", 4, 4, almostFlat);
    ASSERT_TRUE(one && two);
    EXPECT_TRUE(one->singleColour());
    EXPECT_FALSE(two->singleColour());
    for (float degrees : {0.0f, 30.0f}) {
        SCOPED_TRACE(degrees);
        frame.commands = {sprite(one, {4, 4}, placed({250, 640}, {4, 4}, degrees, 60, 60), {200, 255, 128, 200}),
                          sprite(two, {4, 4}, placed({550, 640}, {4, 4}, degrees, 60, 60), {200, 255, 128, 200})};
        pixels = {};
        for (float y : {600.0f, 640.0f, 680.0f}) {
            EXPECT_TRUE(near(at(250, y), at(550, y), 2)) << "at " << y;
            EXPECT_FALSE(near(at(250, y), kClear, 10)) << "at " << y;
        }
    }
}

TEST_F(RendererTest, CommandsThatCannotShowAreSkipped)
{
    // Drawn, any of these would overwrite the frame: the blend replaces what is below.
    const BlendFunc replace{1, 0};
    // Four ways to be invisible, one command each: zero alpha, zero scale, wholly off the frame
    // (from 1600 points across, twice the design width), and a textured quad without a texture.
    frame.commands.push_back(colourQuad({800, 1280}, AffineTransform::identity(), {255, 0, 0, 0}, replace));
    frame.commands.push_back(colourQuad({800, 1280}, placed({400, 640}, {800, 1280}, 0.0f, 0.0f, 0.0f), kRed, replace));
    frame.commands.push_back(colourQuad({800, 1280}, placed({2000, 640}, {800, 1280}), kRed, replace));
    DrawCommand noPicture = sprite(picture("white.png"), {800, 1280}, AffineTransform::identity());
    noPicture.texture = nullptr;
    frame.commands.push_back(noPicture);
    EXPECT_TRUE(near(at(400, 640), kClear));
    EXPECT_TRUE(near(at(5, 5), kClear));
}

TEST_F(RendererTest, AHugeScaledPictureFillsTheFrameCheaply)
{
    // A small picture blown up a thousand times, as the one-player warning flash is, turned and not.
    frame.commands.push_back(sprite(picture("white.png"), {16, 16}, placed({400, 640}, {16, 16}, 0.0f, 1000, 1000), kRed));
    EXPECT_TRUE(near(at(1, 1), kRed));
    EXPECT_TRUE(near(at(799, 1279), kRed));
    frame.commands.back() = sprite(picture("white.png"), {16, 16}, placed({400, 640}, {16, 16}, 10.0f, 1000, 1000), kGreen);
    // The command was replaced after a probe, so the cached frame has to go before the turned
    // version can be seen.
    pixels = {};
    EXPECT_TRUE(near(at(1, 1), kGreen));
    EXPECT_TRUE(near(at(799, 1279), kGreen));
}

// Quads of any finite size, turned so that they go through triangles: the clip in float once left a
// corner millions of pixels outside the frame, and cutting it into pieces never ended (software) or
// grew memory without end (GL). Each must fill the frame it covers and leave the one it misses.
TEST_F(RendererTest, QuadsOfAnyFiniteSizeDrawInBoundedWork)
{
    for (const float side : {1e4f, 1e13f, 1e16f, 1e25f, 8.2e25f, 1e30f}) {
        SCOPED_TRACE(side);
        const AffineTransform stretchedAndTurned = placed({400, 640}, {16, 16}, 30.0f, side / 16, side / 16 * 0.7f);
        // Far away: covers none of the frame.
        const AffineTransform farAway = placed({-side * 4, 640}, {side, side}, 20.0f, 1.0f, 0.5f);
        frame.commands = {sprite(picture("white.png"), {16, 16}, stretchedAndTurned, kRed),
                          colourQuad({side, side}, farAway, kBlue)};
        pixels = {};
        EXPECT_TRUE(near(at(1, 1), kRed));
        EXPECT_TRUE(near(at(799, 1279), kRed));
        frame.commands = {colourQuad({side, side}, placed({400, 640}, {side, side}, 10.0f, 1.0f, 0.5f), kGreen)};
        pixels = {};
        EXPECT_TRUE(near(at(1, 1), kGreen));
        EXPECT_TRUE(near(at(400, 640), kGreen));
    }
}

TEST_F(RendererTest, AScaledPictureCrossingTheEdgeKeepsItsPixelsInPlace)
{
    // A tall splash picture on a narrower window: scaled down, it runs past the top and the bottom.
    RefPtr<SdlView> narrow = SdlView::createHeadless(720, 1280);
    ASSERT_TRUE(narrow);
    RefPtr<Texture> halves = picture("tallhalves.png");  // 800 x 1734, red left, blue right
    const Size size = halves->getContentSize();
    // At 720 / 800 = 0.9 pixels per point the 1280 rows are 1422 points, and 711 is half of that.
    // The picture is 1734 * 0.9, about 1561 pixels tall, so some 140 rows are cut off at either
    // end. Its seam falls at column 360, between the probes at 350 and 370.
    frame.commands.push_back(sprite(halves, size, placed({400, 711}, size)));
    narrow->present(frame);
    const SdlView::Frame shown = narrow->readFrame();
    for (int y : {20, 300, 640, 1000, 1260}) {
        EXPECT_TRUE(near(shown.at(40, y), kRed)) << "at row " << y;
        EXPECT_TRUE(near(shown.at(350, y), kRed)) << "at row " << y;
        EXPECT_TRUE(near(shown.at(370, y), kBlue)) << "at row " << y;
        EXPECT_TRUE(near(shown.at(680, y), kBlue)) << "at row " << y;
    }
}

TEST_F(RendererTest, BigPicturesDrawOnEveryPhoneAndTabletFrame)
{
    // The splash picture, drawn unscaled and centred, and the same picture stretched over the whole
    // screen with a slight shear that only triangles can draw: on large frames SDL's software
    // triangles overflowed and read outside the picture.
    RefPtr<Texture> halves = picture("tallhalves.png");  // 800 x 1734, red left, blue right
    const Size size = halves->getContentSize();
    struct Screen {
        int width;
        int height;
    };
    for (const Screen screen :
         {Screen{600, 800}, Screen{720, 960}, Screen{1080, 2340}, Screen{1440, 3120}, Screen{1000, 1000}}) {
        RefPtr<SdlView> phone = SdlView::createHeadless(screen.width, screen.height);
        ASSERT_TRUE(phone);
        const float designHeight = phone->getDesignResolutionSize().height;
        AffineTransform sheared = AffineTransform::identity().scaled(1.0f, designHeight / size.height);
        sheared.c = 0.001f;
        for (const AffineTransform& transform : {placed({400.0f, designHeight / 2.0f}, size), sheared}) {
            DrawList picture;
            picture.commands.push_back(sprite(halves, size, transform));
            phone->present(picture);
            const SdlView::Frame shown = phone->readFrame();
            const engine::Rect column = phone->getViewport();
            // Clear of the few pixels the shear moves the edges by.
            const int left = static_cast<int>(column.getMinX()) + 5;
            const int right = static_cast<int>(column.getMaxX()) - 6;
            for (int row : {2, screen.height / 3, screen.height / 2, screen.height - 3}) {
                EXPECT_TRUE(near(shown.at(left, row), kRed)) << screen.width << " wide, row " << row;
                EXPECT_TRUE(near(shown.at(right, row), kBlue)) << screen.width << " wide, row " << row;
                // The pieces the picture is cut into meet without a gap; where the halves meet a
                // smooth scale may mix them.
                for (int x = left; x <= right; ++x) {
                    const Color4B pixel = shown.at(x, row);
                    const bool between = pixel.g <= 3 && std::abs(pixel.r + pixel.b - 255) <= 6;
                    ASSERT_TRUE(near(pixel, kRed) || near(pixel, kBlue) || between)
                        << screen.width << " wide, at " << x << ", " << row;
                }
            }
        }
    }
}

TEST_F(RendererTest, LetterboxBarsStayBlackOutsideTheDesignArea)
{
    // The 800 x 1280 design area fits at full size here, leaving bars 100 pixels wide on both
    // sides: columns 100 to 900 hold the picture.
    view->resizeFrame(1000, 1280);
    frame.commands.push_back(colourQuad({800, 1280}, AffineTransform::identity(), kRed));
    // 64 points wide and centred on the left edge, the sprite would cover columns 68 to 132, so
    // column 90 would be green if drawing were not clipped to the design area.
    frame.commands.push_back(sprite(picture("white.png"), {16, 16}, placed({0, 640}, {16, 16}, 0.0f, 4, 4), kGreen));
    view->present(frame);
    const SdlView::Frame wide = view->readFrame();
    ASSERT_EQ(wide.width, 1000);
    // Black and not `kClear`: the list's clear colour does not reach the bars.
    EXPECT_TRUE(near(wide.at(50, 640), {0, 0, 0, 255}));
    EXPECT_TRUE(near(wide.at(950, 640), {0, 0, 0, 255}));
    EXPECT_TRUE(near(wide.at(500, 640), kRed));
    // The sprite half over the left edge is cut at the bar.
    EXPECT_TRUE(near(wide.at(110, 640), kGreen));
    EXPECT_TRUE(near(wide.at(90, 640), {0, 0, 0, 255}));

    // At half scale the design area is 640 rows tall, from row 320 to 960, so the bars are now
    // above and below. The same list is presented again because the old frame was read at the old
    // size.
    view->resizeFrame(400, 1280);
    view->present(frame);
    const SdlView::Frame tall = view->readFrame();
    EXPECT_TRUE(near(tall.at(200, 100), {0, 0, 0, 255}));
    EXPECT_TRUE(near(tall.at(200, 1200), {0, 0, 0, 255}));
    EXPECT_TRUE(near(tall.at(200, 640), kRed));
    EXPECT_EQ(view->getDesignResolutionSize(), Size(800, 1280));
}

}  // namespace

namespace {

// Pictures made in the test: `hole` leaves one pixel transparent, so the picture is not opaque.
RefPtr<Texture> madePicture(const DecodeSources& sources, const char* name, int width, int height, Color4B colour,
                            bool hole = false)
{
    std::vector<Color4B> pixels(static_cast<std::size_t>(width * height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const auto shade = static_cast<unsigned char>((x * 7 + y * 3) % 64);
            pixels[static_cast<std::size_t>(y * width + x)] = {static_cast<unsigned char>(colour.r ^ shade),
                                                               static_cast<unsigned char>(colour.g ^ shade), colour.b, 255};
        }
    }
    if (hole) {
        pixels[static_cast<std::size_t>(width + 1)].a = 0;
    }
    return SdlTexture::createFromPixels(sources, name, width, height, pixels);
}

// One frame size and a function that fills the list. Building is put off until the test runs, as
// the two textures are made there.
struct CullingCase {
    const char* name;
    int frameWidth;
    int frameHeight;
    std::function<void(DrawList&, const RefPtr<Texture>& opaque, const RefPtr<Texture>& holed)> build;
};

const CullingCase kCullingCases[] = {
    {"two full-screen backgrounds, one over the other", 800, 1280,
     [](DrawList& frame, const RefPtr<Texture>& opaque, const RefPtr<Texture>& holed) {
         frame.commands.push_back(sprite(holed, {800, 1280}, placed({400, 640}, {800, 1280}, 0, 800.0f / 64, 1280.0f / 64)));
         // Being opaque and on top, this one hides the background before it completely; the small
         // turned sprite comes later and must still show.
         frame.commands.push_back(sprite(opaque, {800, 1280}, placed({400, 640}, {800, 1280}, 0, 800.0f / 64, 1280.0f / 64)));
         frame.commands.push_back(sprite(holed, {64, 64}, placed({100, 100}, {64, 64}, 30.0f)));
     }},
    {"a background a fraction of a pixel off, scaled, tinted, over sprites", 669, 1190,
     [](DrawList& frame, const RefPtr<Texture>& opaque, const RefPtr<Texture>& holed) {
         frame.commands.push_back(sprite(holed, {64, 64}, placed({400, 700}, {64, 64}, 0, 3, 3)));
         frame.commands.push_back(sprite(opaque, {64, 64}, placed({2, 3}, {64, 64}, 0, 0.93f, 1.11f)));
         frame.commands.push_back(sprite(holed, {64, 64}, placed({30, 30}, {64, 64})));
         // The 64 * 12.53 = 801.9 points span about -0.6 to 801.3, so on the left the quad passes
         // the design edge by less than a pixel. Rounding its covered area the wrong way would
         // show here. The tint has full alpha and leaves the picture opaque.
         frame.commands.push_back(sprite(opaque, {64, 64}, placed({400.37f, 712.61f}, {64, 64}, 0, 12.53f, 22.47f),
                                         {200, 180, 255, 255}));
         frame.commands.push_back(sprite(holed, {64, 64}, placed({400, 700}, {64, 64}, 45.0f), {255, 255, 255, 128}));
     }},
    {"opaque sprites over sprites they partly or wholly hide", 800, 1280,
     [](DrawList& frame, const RefPtr<Texture>& opaque, const RefPtr<Texture>& holed) {
         for (int i = 0; i < 12; ++i) {
             const float x = 60.0f + 61.3f * static_cast<float>(i);
             frame.commands.push_back(sprite(holed, {64, 64}, placed({x, 300.5f}, {64, 64}, 0, 0.8f, 0.8f)));
             // The sideways shift cycles through 0, 9.7 and 19.4 points. With no shift the smaller
             // sprite beneath is wholly hidden; at 9.7 a strip of about 3 points on its left stays
             // visible and must be drawn.
             frame.commands.push_back(sprite(opaque, {64, 64}, placed({x + static_cast<float>(i % 3) * 9.7f, 301.2f}, {64, 64}, 0,
                                                                      1.0f + 0.01f * static_cast<float>(i), 0.9f)));
             // Turned in steps of 15 degrees, from 0 to 165, so most of these quads do not fill
             // their bounding boxes.
             frame.commands.push_back(sprite(opaque, {64, 64}, placed({x, 600}, {64, 64}, 15.0f * static_cast<float>(i))));
         }
         DrawCommand sheet = sprite(opaque, {20, 30}, placed({500, 900}, {20, 30}));
         sheet.textureRect = Rect(5, 7, 20, 30);
         // The 20 x 30 sheet covers just the middle of this layer, leaving blue 10 points wide at
         // the sides and 5 above and below.
         frame.commands.push_back(colourQuad({40, 40}, placed({500, 900}, {40, 40}), kBlue));
         frame.commands.push_back(sheet);
     }},
    {"full-screen colour layers, opaque and the red flash, letterboxed", 1000, 1280,
     [](DrawList& frame, const RefPtr<Texture>& opaque, const RefPtr<Texture>& holed) {
         frame.commands.push_back(sprite(opaque, {64, 64}, placed({400, 640}, {64, 64}, 0, 13, 21)));
         frame.commands.push_back(colourQuad({800, 1280}, AffineTransform::identity(), kGreen));
         frame.commands.push_back(sprite(holed, {64, 64}, placed({10, 640}, {64, 64}, 0, 2, 2)));
         // The picture is opaque but added to what is below, so it must not count as hiding the
         // green layer.
         frame.commands.push_back(sprite(opaque, {64, 64}, placed({700, 640}, {64, 64}), kWhite, BlendFunc::additive()));
         // Alpha 90 lets everything beneath through, so a full-screen quad like this hides
         // nothing.
         frame.commands.push_back(colourQuad({800, 1280}, AffineTransform::identity(), {255, 0, 0, 90}));
     }},
};

}  // namespace

// Skipping hidden quads and blending must never change a pixel: the same frames drawn with and
// without it on the software renderer come out byte for byte the same.
TEST_F(RendererTest, CullingHiddenQuadsLeavesEveryPixelAsItWas)
{
    const RefPtr<Texture> opaque = madePicture(context.decodeSources(), "opaque", 64, 64, {200, 90, 40, 255});
    const RefPtr<Texture> holed = madePicture(context.decodeSources(), "holed", 64, 64, {30, 160, 220, 255}, true);
    ASSERT_TRUE(opaque->isOpaque());
    ASSERT_FALSE(holed->isOpaque());
    for (const CullingCase& test : kCullingCases) {
        SCOPED_TRACE(test.name);
        view->resizeFrame(test.frameWidth, test.frameHeight);
        DrawList list;
        list.clearColor = kClear;
        test.build(list, opaque, holed);
        view->setCulling(false);
        view->present(list);
        const SdlView::Frame everything = view->readFrame();
        view->setCulling(true);
        view->present(list);
        const SdlView::Frame culled = view->readFrame();
        ASSERT_EQ(everything.pixels.size(), culled.pixels.size());
        std::size_t differing = 0;
        for (std::size_t i = 0; i < culled.pixels.size(); ++i) {
            const Color4B& a = everything.pixels[i];
            const Color4B& b = culled.pixels[i];
            differing += (a.r != b.r || a.g != b.g || a.b != b.b) ? 1 : 0;
        }
        EXPECT_EQ(differing, 0u);
    }
}

#if defined(TIDEPOOL_GLIBC_HEAP)
namespace {

// Whether glibc gives a 1 MB block a mapping of its own (the sanitizers bring their own allocator).
bool largeBlockMappedAlone()
{
    constexpr std::size_t kBytes = 1024 * 1024;
    const std::size_t before = mallinfo2().hblkhd;
    void* volatile block = std::malloc(kBytes);
    const bool alone = mallinfo2().hblkhd >= before + kBytes;
    std::free(block);
    return alone;
}

}  // namespace
#endif

// A drag of the window's edge: while the frame's size keeps changing, large blocks are kept in the
// heap for reuse (GL makes its back buffer again at every size); once the size has held as long as
// copies wait for the scale to settle, every large block is mapped alone again, before the copies at
// the new size are made. A renderer that goes mid-drag ends its part too.
TEST(RendererResize, LargeBlocksAreReusedOnlyWhileTheFrameKeepsChangingSize)
{
    constexpr double kFrame = 1.0 / 60.0;
    const Size design(800.0f, 1280.0f);
    LargeBlocks::mapAlone();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 400, 640, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface, nullptr);
    auto renderer = std::make_unique<Renderer>(SDL_CreateSoftwareRenderer(surface));
    DrawList frame;
    // The first size a renderer is given is no resize.
    renderer->setGeometry(ViewGeometry(design, 400, 640));
    renderer->draw(frame);
    EXPECT_FALSE(LargeBlocks::reusing());

    int width = 400;
    double changedAt = 0.0;
    for (int i = 1; i <= 30; ++i) {
        // Between frames, as a window event is handled: the change counts from the frame before.
        width = 400 - 3 * (i % 7);
        changedAt = frame.time;
        renderer->setGeometry(ViewGeometry(design, width, 640));
        frame.time = i * kFrame;
        renderer->draw(frame);
        ASSERT_TRUE(LargeBlocks::reusing()) << "frame " << i;
    }
#if defined(TIDEPOOL_GLIBC_HEAP)
    EXPECT_FALSE(largeBlockMappedAlone());
#endif
    // The same size again is no change.
    renderer->setGeometry(ViewGeometry(design, width, 640));
    frame.time = changedAt + UploadedPictures::kSecondsScaleSettles - kFrame / 2.0;
    renderer->draw(frame);
    EXPECT_TRUE(LargeBlocks::reusing());
    // A frame left on screen undrawn counts too.
    frame.time = changedAt + UploadedPictures::kSecondsScaleSettles + kFrame / 2.0;
    renderer->keepShowing(frame.time);
    EXPECT_FALSE(LargeBlocks::reusing());
#if defined(TIDEPOOL_GLIBC_HEAP)
    EXPECT_TRUE(largeBlockMappedAlone());
#endif

    renderer->setGeometry(ViewGeometry(design, 380, 640));
    frame.time += kFrame;
    renderer->draw(frame);
    EXPECT_TRUE(LargeBlocks::reusing());
    renderer.reset();
    EXPECT_FALSE(LargeBlocks::reusing());
#if defined(TIDEPOOL_GLIBC_HEAP)
    EXPECT_TRUE(largeBlockMappedAlone());
#endif
    SDL_FreeSurface(surface);
}
