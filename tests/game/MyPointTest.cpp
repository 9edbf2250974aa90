/*
 * Checks that a point's mirrors are new objects, computed from the window size stored in the
 * point, and that the source stays unchanged.
 */
#include "game/content/MyPoint.h"

#include <gtest/gtest.h>

namespace {

using Mirror = engine::RefPtr<MyPoint> (MyPoint::*)() const;

struct MirrorCase {
    const char* name;
    Mirror mirror;
    float x, y;
};

TEST(MyPoint, MirrorsIntoTheOtherRegionsOfItsWindow)
{
    // In the 800 by 1280 window, x flips to 800 - 100 = 700 and y to 1280 - 700 = 580. The first
    // two mirrors flip y, the third x, the last both.
    const MirrorCase cases[] = {
        {"doubleUp", &MyPoint::doubleUp, 100.0f, 580.0f},
        {"quadUpLeft", &MyPoint::quadUpLeft, 100.0f, 580.0f},
        {"quadDownRight", &MyPoint::quadDownRight, 700.0f, 700.0f},
        {"quadUpRight", &MyPoint::quadUpRight, 700.0f, 580.0f},
    };
    const engine::RefPtr<MyPoint> source = MyPoint::create(100.0f, 700.0f, {800.0f, 1280.0f});
    for (const MirrorCase& test : cases) {
        const engine::RefPtr<MyPoint> mirrored = ((*source).*test.mirror)();
        EXPECT_NE(mirrored.get(), source.get()) << test.name;
        EXPECT_EQ(mirrored->getX(), test.x) << test.name;
        EXPECT_EQ(mirrored->getY(), test.y) << test.name;
        EXPECT_EQ(mirrored->getWindowSize(), source->getWindowSize()) << test.name;
    }
    EXPECT_EQ(source->getX(), 100.0f);
    EXPECT_EQ(source->getY(), 700.0f);
}

TEST(MyPoint, MirrorsUseTheRecordedWindowNotTheCurrentOne)
{
    // A different height shows which window counts: 1000 - 200 = 800, whereas 1280 would give
    // 1080.
    const engine::RefPtr<MyPoint> point = MyPoint::create(150.0f, 200.0f, {800.0f, 1000.0f});
    const engine::RefPtr<MyPoint> mirrored = point->quadUpRight();
    EXPECT_EQ(mirrored->getX(), 650.0f);
    EXPECT_EQ(mirrored->getY(), 800.0f);
}

}  // namespace
