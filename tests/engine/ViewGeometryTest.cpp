/*
 * Checks how ViewGeometry fits a design area of fixed width into a frame of any shape. A static
 * function picks the design size from the frame, then a geometry built from the two gives the
 * scale, the centred viewport and the conversion between pixels and design points. The frames are
 * tables of sizes with results worked out by hand.
 */
#include <gtest/gtest.h>

#include "engine/platform/ViewGeometry.h"

using engine::Rect;
using engine::Size;
using engine::Vec2;
using engine::ViewGeometry;

namespace {

// Height is the design width times the frame's height over its width: 900 x 1600 gives 800 * 16 /
// 9, about 1422. The table includes both limits that still follow the frame, 3:4 and 9:21.
TEST(ViewGeometry, FixedWidthHeightFollowsTheFrameAspect)
{
    const struct {
        int width;
        int height;
        float designHeight;
    } frames[] = {{800, 1280, 1280.0f}, {900, 1600, 800.0f * 16.0f / 9.0f}, {1536, 2048, 800.0f * 4.0f / 3.0f},
                  {400, 640, 1280.0f}, {600, 800, 800.0f * 4.0f / 3.0f}, {1080, 2520, 800.0f * 21.0f / 9.0f},
                  {1440, 3120, 800.0f * 3120.0f / 1440.0f}};
    for (const auto& frame : frames) {
        const Size design = ViewGeometry::fixedWidthDesignSize(800.0f, frame.width, frame.height);
        EXPECT_FLOAT_EQ(design.width, 800.0f);
        EXPECT_FLOAT_EQ(design.height, frame.designHeight) << frame.width << "x" << frame.height;
    }
}

// Frames wider than 3:4 fall back to a 9:16 design, and those taller than 9:21 are held at 9:21.
// At 1000 x 1000 the column is 1000 * 9 / 16 = 562.5 wide and starts at (1000 - 562.5) / 2 =
// 218.75.
TEST(ViewGeometry, FramesOutsidePhoneAndTabletShapesGetACentredColumn)
{
    const struct {
        int width;
        int height;
        float designHeight;
        Rect viewport;
    } frames[] = {
        {1000, 1000, 800.0f * 16.0f / 9.0f, {218.75f, 0, 562.5f, 1000}},  // square desktop window
        {1280, 720, 800.0f * 16.0f / 9.0f, {437.5f, 0, 405, 720}},        // landscape
        {601, 800, 800.0f * 16.0f / 9.0f, {75.5f, 0, 450, 800}},          // just wider than 3:4
        {400, 1280, 800.0f * 21.0f / 9.0f, {0, 173.33333f, 400, 933.33333f}},  // taller than 9:21
    };
    for (const auto& frame : frames) {
        const Size design = ViewGeometry::fixedWidthDesignSize(800.0f, frame.width, frame.height);
        EXPECT_FLOAT_EQ(design.height, frame.designHeight) << frame.width << "x" << frame.height;
        const ViewGeometry geometry(design, frame.width, frame.height);
        // The viewport goes through several float divisions, so it is compared within a thousandth
        // of a pixel.
        EXPECT_NEAR(geometry.getViewport().origin.x, frame.viewport.origin.x, 1e-3f) << frame.width << "x" << frame.height;
        EXPECT_NEAR(geometry.getViewport().origin.y, frame.viewport.origin.y, 1e-3f) << frame.width << "x" << frame.height;
        EXPECT_NEAR(geometry.getViewport().size.width, frame.viewport.size.width, 1e-3f);
        EXPECT_NEAR(geometry.getViewport().size.height, frame.viewport.size.height, 1e-3f);
    }
}

TEST(ViewGeometry, ResizedFramesLetterboxTheFixedDesign)
{
    const struct {
        int width;
        int height;
        float scale;
        Rect viewport;
    } frames[] = {
        {800, 1280, 1.0f, {0, 0, 800, 1280}},     // exact fit
        {1000, 1280, 1.0f, {100, 0, 800, 1280}},  // wider: bars left and right
        {400, 1280, 0.5f, {0, 320, 400, 640}},    // taller: bars top and bottom
        {1600, 2560, 2.0f, {0, 0, 1600, 2560}},   // high-DPI pixels
    };
    for (const auto& frame : frames) {
        // The scale is the smaller of width / 800 and height / 1280. For 400 x 1280 that is 0.5,
        // so the design takes 640 pixels of height and leaves (1280 - 640) / 2 = 320 above and
        // below.
        const ViewGeometry geometry({800, 1280}, frame.width, frame.height);
        EXPECT_FLOAT_EQ(geometry.getScale(), frame.scale);
        EXPECT_EQ(geometry.getViewport(), frame.viewport) << frame.width << "x" << frame.height;
    }
}

TEST(ViewGeometry, PixelsMapToDesignPointsWithTheOriginBottomLeft)
{
    // Scale 1 with a 100-pixel bar on each side, so x loses 100. Pixel y counts down from the top,
    // so the bottom row 1280 becomes 0.
    const ViewGeometry geometry({800, 1280}, 1000, 1280);
    EXPECT_EQ(geometry.pixelToDesign({100, 1280}), Vec2(0, 0));
    EXPECT_EQ(geometry.pixelToDesign({900, 0}), Vec2(800, 1280));
    EXPECT_EQ(geometry.pixelToDesign({500, 640}), Vec2(400, 640));
    // A press on a bar lies outside the design area.
    EXPECT_LT(geometry.pixelToDesign({50, 640}).x, 0.0f);
    for (const Vec2 point : {Vec2(0, 0), Vec2(123, 456), Vec2(800, 1280)}) {
        EXPECT_EQ(geometry.pixelToDesign(geometry.designToPixel(point)), point);
    }
}

}  // namespace
