/*
 * Checks which draw commands the culler keeps and which of those it marks as needing no blending.
 * A table of small frames goes through two cullers, one set up for the software renderer and one
 * for GL. For each frame the test sorts the result into the indices drawn and the indices marked
 * opaque, and compares both lists with the table, order included.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/platform/OcclusionCuller.h"
#include "engine/scene/Texture.h"

using namespace engine;

namespace {

class Picture : public Texture {
public:
    explicit Picture(bool opaque) : opaque_(opaque) {}
    int pixelsWide() const override { return 100; }
    int pixelsHigh() const override { return 100; }
    const std::string& getName() const override { return name_; }
    bool isOpaque() const override { return opaque_; }

private:
    bool opaque_;
    std::string name_ = "picture";
};

// The commands store the addresses of these two, so they live at namespace scope and outlast every
// frame built from them.
const Picture kOpaque(true);
const Picture kTransparent(false);

DrawCommand quad(const Picture& picture, Rect where, Color4B colour = {255, 255, 255, 255},
                 BlendFunc blend = BlendFunc::alphaBlend(), float degrees = 0.0f)
{
    DrawCommand command;
    command.texture = &picture;
    command.textureRect = Rect(0, 0, 100, 100);
    command.size = Size(100, 100);
    // The 100 x 100 quad is scaled to the wanted size first and shifted last, so its corner lands
    // on the origin of `where` and a turn goes round that corner, not the centre.
    command.transform = AffineTransform::identity()
                            .scaled(where.size.width / 100.0f, where.size.height / 100.0f)
                            .rotatedClockwise(degrees)
                            .translated(where.origin.x, where.origin.y);
    command.color = colour;
    command.blend = blend;
    return command;
}

const Rect kScreen(0, 0, 800, 1280);

struct Case {
    const char* name;
    std::vector<DrawCommand> commands;
    // Indices drawn, and which of them skip blending on the software renderer and on GL (turned
    // pictures blend on the software renderer, which turns them through transparent corners).
    std::vector<std::size_t> drawn;
    std::vector<std::size_t> unblendedSoftware;
    std::vector<std::size_t> unblendedGl;
};

// In the second case the upper quad starts at x = 0.7, so a thin strip of the lower one still
// shows and both must be drawn. In the third, an alpha of 254 is already enough to need blending
// and to hide nothing, so the small quad at the bottom stays. The infinite quad is opaque, yet it
// is dropped like the one at NaN.
std::vector<Case> cases()
{
    return {
        {"a full-screen opaque picture hides the background under it",
         {quad(kTransparent, kScreen), quad(kOpaque, kScreen), quad(kTransparent, {100, 100, 50, 50})},
         {1, 2},
         {1},
         {1}},
        {"one a fraction of a pixel short hides nothing of the same size",
         {quad(kOpaque, kScreen), quad(kOpaque, {0.7f, 0, 799.3f, 1280})},
         {0, 1},
         {0, 1},
         {0, 1}},
        {"a tint's alpha, a translucent picture or adding light hide nothing",
         {quad(kOpaque, {10, 10, 20, 20}), quad(kOpaque, kScreen, {255, 255, 255, 254}), quad(kTransparent, kScreen),
          quad(kOpaque, kScreen, {255, 255, 255, 255}, BlendFunc::additive())},
         {0, 1, 2, 3},
         {0},
         {0}},
        {"a turned opaque picture hides nothing",
         {quad(kTransparent, {390, 630, 20, 20}), quad(kOpaque, {0, 0, 800, 1280}, {255, 255, 255, 255},
                                                          BlendFunc::alphaBlend(), 30.0f)},
         {0, 1},
         {},
         {1}},
        {"quads off the frame are left out",
         {quad(kTransparent, {-300, 100, 200, 200}), quad(kTransparent, {100, 1300, 20, 20}), quad(kTransparent, {700, 10, 20, 20})},
         {2},
         {},
         {}},
        // A particle whose sums overflowed: its quad has no place on the screen and draws nothing.
        {"quads with no finite place are left out",
         {quad(kTransparent, {std::nanf(""), 100, 20, 20}), quad(kOpaque, {0, 0, INFINITY, 1280}),
          quad(kTransparent, {100, 100, 20, 20})},
         {2},
         {},
         {}},
    };
}

TEST(OcclusionCullerTest, DrawsWhatShowsAndBlendsOnlyWhatMustBlend)
{
    // Design size and pixel size are equal, so one unit in the table is one pixel.
    ViewGeometry geometry(Size(800, 1280), 800, 1280);
    for (bool software : {true, false}) {
        // One culler serves all the cases in turn, so anything it carried over from one frame
        // would upset the next.
        OcclusionCuller culler(software);
        for (const Case& test : cases()) {
            SCOPED_TRACE(std::string(test.name) + (software ? " (software)" : " (GL)"));
            DrawList frame;
            frame.commands = test.commands;
            std::vector<std::size_t> drawn;
            std::vector<std::size_t> unblended;
            for (const OcclusionCuller::Visible& visible : culler.cull(frame, geometry)) {
                drawn.push_back(visible.index);
                if (visible.opaque) {
                    unblended.push_back(visible.index);
                }
            }
            EXPECT_EQ(drawn, test.drawn);
            EXPECT_EQ(unblended, software ? test.unblendedSoftware : test.unblendedGl);
        }
    }
}

}  // namespace
