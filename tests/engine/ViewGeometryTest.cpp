#include <gtest/gtest.h>

#include "engine/platform/ViewGeometry.h"

using engine::Rect;
using engine::Size;
using engine::Vec2;
using engine::ViewGeometry;

namespace {

TEST(ViewGeometry, FixedWidthHeightFollowsTheFrameAspect)
{
    const struct {
        int width;
        int height;
        float designHeight;
    } frames[] = {{800, 1280, 1280.0f}, {900, 1600, 800.0f * 16.0f / 9.0f}, {1536, 2048, 800.0f * 4.0f / 3.0f},
                  {400, 640, 1280.0f}};
    for (const auto& frame : frames) {
        const Size design = ViewGeometry::fixedWidthDesignSize(800.0f, frame.width, frame.height);
        EXPECT_FLOAT_EQ(design.width, 800.0f);
        EXPECT_FLOAT_EQ(design.height, frame.designHeight) << frame.width << "x" << frame.height;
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
        const ViewGeometry geometry({800, 1280}, frame.width, frame.height);
        EXPECT_FLOAT_EQ(geometry.getScale(), frame.scale);
        EXPECT_EQ(geometry.getViewport(), frame.viewport) << frame.width << "x" << frame.height;
    }
}

TEST(ViewGeometry, PixelsMapToDesignPointsWithTheOriginBottomLeft)
{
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
