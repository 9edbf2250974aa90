/*
 * Checks how a sea creature is placed on the board and how it signals an error. An entry point
 * sets the picture, takes a random point out of the shared PointSet, and draws a scale and a turn
 * from the engine's random source, so a test can seed that source and predict the result. The
 * error tests step the director frame by frame and read colour, rotation and running actions.
 * SetUp builds a whole engine per test and collects its log lines, which some tests compare
 * exactly.
 */
#include "game/board/SeaSprite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/EngineContext.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/TextureCache.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"

namespace {

constexpr const char* kPicture = "creature120x90.png";
constexpr float kFrame = 1.0f / 60.0f;
const engine::Size kWindow{800.0f, 1280.0f};

using EntryPoint = void (SeaSprite::*)(const SeaSpriteList&, PointSet&, const std::string&);

// Pairs an entry point with the type whose scale rule it must follow, so one loop can check them
// all.
struct EntryCase {
    const char* name;
    EntryPoint entry;
    int type;
};

const EntryCase kEntries[] = {
    {"initWithName", &SeaSprite::initWithName, SeaSprite::kSingle},
    {"initWithNameUp", &SeaSprite::initWithNameUp, SeaSprite::kUp},
    {"initWithNameDown", &SeaSprite::initWithNameDown, SeaSprite::kDown},
    {"initWithNameUpLeft", &SeaSprite::initWithNameUpLeft, SeaSprite::kUpLeft},
    {"initWithNameDownLeft", &SeaSprite::initWithNameDownLeft, SeaSprite::kDownLeft},
    {"initWithNameDownRight", &SeaSprite::initWithNameDownRight, SeaSprite::kDownRight},
    {"initWithNameUpRight", &SeaSprite::initWithNameUpRight, SeaSprite::kUpRight},
};

// Gives every point its own x and y, so a sprite's position tells which point it took. A count of
// 3 gives (100, 50), (200, 51) and (300, 52).
PointSet pointsAlongX(int count)
{
    PointSet points;
    for (int i = 0; i < count; ++i) {
        points.push_back(MyPoint::create(100.0f * static_cast<float>(i + 1), 50.0f + static_cast<float>(i), kWindow));
    }
    return points;
}

class SeaSpriteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        context_.emplace(kWindow);
        game_.emplace(*context_);
        context_->files().setResourceRoot(TIDEPOOL_SOURCE_DIR "/tests/fixtures");
        context_->files().addSearchPath("content");
        // Collects log lines from here on; what the engine logged earlier in SetUp is not in
        // logLines_.
        engine::Log::setSink([this](const std::string& line) { logLines_.push_back(line); });
        // A fixed seed makes the draws the same on every run.
        context_->random().seed(11);
        scene_ = engine::Scene::create();
        context_->director().runWithScene(scene_);
        // Gives the scene one frame to become the running one before a test adds creatures to it.
        step(kFrame);
    }

    // A fresh engine for the next test: the context puts every service back.
    void TearDown() override
    {
        // Left to the destructor, members would go in reverse order of declaration, game_ before
        // context_, so the order is spelled out here.
        scene_.reset();
        context_.reset();
        game_.reset();
    }

    void step(float seconds)
    {
        // The half frame of slack rounds to whole frames and absorbs the rounding error of the
        // float sum. For 0.25 s, the check passes at 14 frames (14.5 / 60 = 0.242) and fails at
        // 15, so 15 frames run.
        for (float done = 0.0f; done + kFrame / 2.0f < seconds; done += kFrame) {
            context_->director().stepFrame(kFrame);
        }
    }

    // The creature joins the running scene at once, because its actions advance only with the
    // scene's frames.
    engine::RefPtr<SeaSprite> addCreature()
    {
        engine::RefPtr<SeaSprite> sprite = SeaSprite::create(*game_);
        scene_->addChild(sprite);
        return sprite;
    }

    // Counts calls that contain the text, so whatever else the recorded line holds does not
    // matter.
    int errorSounds()
    {
        const std::vector<std::string> calls = context_->audio().recordedCalls();
        return static_cast<int>(std::count_if(calls.begin(), calls.end(), [](const std::string& call) {
            return call.find("effect error.wav") != std::string::npos;
        }));
    }

    std::optional<engine::EngineContext> context_;
    // Let go of after the engine, whose scenes hold it.
    std::optional<GameContext> game_;
    engine::RefPtr<engine::Scene> scene_;
    std::vector<std::string> logLines_;
};

TEST_F(SeaSpriteTest, StartsWithoutPictureAndIdentity)
{
    const engine::RefPtr<SeaSprite> sprite = SeaSprite::create(*game_);
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->getID(), 0);
    EXPECT_EQ(sprite->getLocalZOrder(), 0);
    EXPECT_EQ(sprite->getImageName(), "");
    EXPECT_EQ(sprite->getTypeName(), "SeaSprite");
    sprite->setID(124);
    EXPECT_EQ(sprite->getID(), 124);
}

TEST_F(SeaSpriteTest, OnePlayerPlacementTakesEachPointOnceAndLogsWhatIsLeft)
{
    PointSet points = pointsAlongX(3);
    SeaSpriteList board;
    std::set<std::pair<float, float>> placed;
    for (int i = 0; i < 3; ++i) {
        engine::RefPtr<SeaSprite> sprite = addCreature();
        sprite->initWithName(board, points, kPicture);
        board.push_back(sprite);
        // The random draw decides who gets which point, so the places go into a set. A point used
        // twice would leave the set one short.
        placed.insert({sprite->getPosition().x, sprite->getPosition().y});
        EXPECT_EQ(sprite->getImageName(), kPicture);
        EXPECT_EQ(sprite->getContentSize(), engine::Size(120.0f, 90.0f));
    }
    EXPECT_TRUE(points.empty());
    EXPECT_EQ(placed, (std::set<std::pair<float, float>>{{100.0f, 50.0f}, {200.0f, 51.0f}, {300.0f, 52.0f}}));
    EXPECT_EQ(logLines_, (std::vector<std::string>{"2", "1", "0"}));
}

// Replays the engine's random source to check that each placement draws point, scale and turn in
// that order, with the region's scale rule.
TEST_F(SeaSpriteTest, EveryEntryPointDrawsPointScaleAndTurn)
{
    for (const EntryCase& test : kEntries) {
        context_->random().seed(1234);
        // Separate statements fix the order of the three draws: a point index below 5, then the
        // scale, then the turn. An extra draw or a changed order inside the entry point would make
        // the values below differ.
        const std::uint32_t index = context_->random().below(5);
        const std::uint32_t scaleDraw = context_->random().next();
        const std::uint32_t turnDraw = context_->random().next();

        // Back to the same seed, so the entry point sees the draws just read.
        context_->random().seed(1234);
        // Five points, to match below(5) above; another count could give another index.
        PointSet points = pointsAlongX(5);
        // Holds its own reference, since the placement removes the point from the set.
        const engine::RefPtr<MyPoint> expectedPoint = points[index];
        const engine::RefPtr<SeaSprite> sprite = addCreature();
        ((*sprite).*test.entry)({}, points, kPicture);

        EXPECT_EQ(points.size(), 4u) << test.name;
        EXPECT_TRUE(std::find(points.begin(), points.end(), expectedPoint) == points.end()) << test.name;
        EXPECT_EQ(sprite->getPosition(), engine::Vec2(expectedPoint->getX(), expectedPoint->getY())) << test.name;
        EXPECT_EQ(sprite->getScaleX(), SeaSprite::scaleForDraw(test.type, scaleDraw)) << test.name;
        EXPECT_EQ(sprite->getScaleY(), sprite->getScaleX()) << test.name;
        // The turn is the draw modulo 360, a whole number of degrees from 0 to 359.
        EXPECT_EQ(sprite->getRotation(), static_cast<float>(turnDraw % 360)) << test.name;
        EXPECT_EQ(sprite->getImageName(), kPicture) << test.name;
    }
    // Seven placements leave one line: only initWithName logs the points left, here 5 - 1 = 4.
    EXPECT_EQ(logLines_, std::vector<std::string>{"4"});
}

// The scale is worked out in double precision and only then stored as a float, so it is the float
// nearest the exact value; a float sum would miss some of them by one unit in the last place.
TEST_F(SeaSpriteTest, ScaleRulesGiveTheNearestFloatOfTheExactValue)
{
    // The kSingle rows fit 0.55 + 0.00025 * (draw % 1000): 999 gives 0.79975, 1000 wraps back to
    // 0.55, and the largest draw, 4294967295, leaves 295 and gives 0.62375. The kUp and kDown rows
    // fit steps of 0.0003 from 0.5, the four diagonal ones steps of 0.0001 from 0.4.
    const struct {
        int type;
        std::uint32_t draw;
        float scale;
    } cases[] = {
        {SeaSprite::kSingle, 0, 0.55f},         {SeaSprite::kSingle, 999, 0.79975f},
        {SeaSprite::kSingle, 1000, 0.55f},      {SeaSprite::kSingle, 4294967295u, 0.62375f},
        {SeaSprite::kSingle, 2, 0.5505f},
        {SeaSprite::kUp, 999, 0.7997f},         {SeaSprite::kDown, 0, 0.5f},
        {SeaSprite::kUpLeft, 999, 0.4999f},     {SeaSprite::kDownLeft, 1999, 0.4999f},
        {SeaSprite::kDownRight, 0, 0.4f},       {SeaSprite::kUpRight, 500, 0.45f},
    };
    for (const auto& test : cases) {
        // Exact comparison on purpose: EXPECT_FLOAT_EQ accepts a few units in the last place and
        // would hide the very error this test looks for.
        EXPECT_EQ(SeaSprite::scaleForDraw(test.type, test.draw), test.scale)
            << "type " << test.type << " draw " << test.draw;
    }
}

TEST_F(SeaSpriteTest, LoopWithAnUnknownTypeChangesNothing)
{
    for (int type : {0, 8, -1, 100}) {
        PointSet points = pointsAlongX(2);
        const engine::RefPtr<SeaSprite> sprite = addCreature();
        // A position other than the default, so that a reset to the origin would show as well.
        sprite->setPosition(10.0f, 20.0f);
        sprite->loop({}, points, type);
        // An unknown type must not use up a point either, or the board would lose a free place for
        // nothing.
        EXPECT_EQ(points.size(), 2u) << type;
        EXPECT_EQ(sprite->getPosition(), engine::Vec2(10.0f, 20.0f)) << type;
        EXPECT_EQ(sprite->getScaleX(), 1.0f) << type;
        EXPECT_EQ(sprite->getRotation(), 0.0f) << type;
    }
    EXPECT_TRUE(logLines_.empty());
}

TEST_F(SeaSpriteTest, NoPointLeftLeavesTheCreatureWhereItIs)
{
    PointSet points;
    const engine::RefPtr<SeaSprite> sprite = addCreature();
    sprite->setPosition(10.0f, 20.0f);
    sprite->initWithNameDown({}, points, kPicture);
    EXPECT_EQ(sprite->getPosition(), engine::Vec2(10.0f, 20.0f));
    EXPECT_EQ(sprite->getScaleX(), 1.0f);
    // The picture is set even though there is no place for the creature; position and scale keep
    // their earlier values.
    EXPECT_EQ(sprite->getImageName(), kPicture);
    ASSERT_EQ(logLines_.size(), 1u);
    EXPECT_NE(logLines_[0].find("no free point"), std::string::npos);
}

TEST_F(SeaSpriteTest, PictureOutsideTheAssetTreeShowsNothing)
{
    PointSet points = pointsAlongX(1);
    const engine::RefPtr<SeaSprite> sprite = addCreature();
    // Followed literally from the "content" search path, this leads back to the fixture picture
    // used elsewhere. The empty size therefore comes from the path being refused, not from a file
    // that does not exist.
    sprite->initWithName({}, points, "../content/creature120x90.png");
    EXPECT_EQ(sprite->getContentSize(), engine::Size(0.0f, 0.0f));
    // The point is used up all the same: a failed picture does not stop the placement.
    EXPECT_TRUE(points.empty());
    EXPECT_FALSE(logLines_.empty());
}

TEST_F(SeaSpriteTest, ErrorFlashesRedTwiceAndEndsInNormalColours)
{
    const engine::RefPtr<SeaSprite> sprite = addCreature();
    sprite->error();
    EXPECT_EQ(errorSounds(), 1);
    // Red from 0.05 s to 0.10 s and from 0.25 s to 0.30 s; normal in between and after 0.35 s.
    step(4 * kFrame);
    EXPECT_EQ(sprite->getColor(), (engine::Color3B{255, 0, 0}));
    // The checks fall inside the colour phases, away from their edges: 4 frames are 0.067 s (red),
    // 10 are 0.167 s (normal), 16 are 0.267 s (red again) and 22 are 0.367 s, after the flash has
    // ended.
    step(6 * kFrame);
    EXPECT_EQ(sprite->getColor(), (engine::Color3B{255, 255, 255}));
    step(6 * kFrame);
    EXPECT_EQ(sprite->getColor(), (engine::Color3B{255, 0, 0}));
    step(6 * kFrame);
    EXPECT_EQ(sprite->getColor(), (engine::Color3B{255, 255, 255}));
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0);
}

TEST_F(SeaSpriteTest, ErrorStopsASpinForGood)
{
    const engine::RefPtr<SeaSprite> sprite = addCreature();
    // One full turn per second without end, so nothing but error() can stop it.
    sprite->runAction(engine::RepeatForever::create(engine::RotateBy::create(1.0f, 360.0f)));
    step(0.25f);
    const float reached = sprite->getRotation();
    EXPECT_GT(reached, 0.0f);
    sprite->error();
    // Well beyond the 0.35 s of the flash, so a spin that was merely paused and resumed afterwards
    // would be caught. A single frame of it would already add 6 degrees.
    step(1.0f);
    EXPECT_EQ(sprite->getRotation(), reached);
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0);
}

TEST_F(SeaSpriteTest, ErrorAgainRestartsTheFlash)
{
    const engine::RefPtr<SeaSprite> sprite = addCreature();
    sprite->error();
    step(2 * kFrame);
    sprite->error();
    // One action, not two: the new flash replaces the running one instead of playing on top of it.
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 1);
    step(20 * kFrame);
    // 0.333 s into the second flash: the last return to normal colours is still under way.
    EXPECT_NE(sprite->getColor(), (engine::Color3B{255, 255, 255}));
    // 23 frames, 0.383 s, since the second call, which is past the end of its flash. Had the first
    // flash kept its own timing, it would have been over at the check before, 22 frames after its
    // start.
    step(3 * kFrame);
    EXPECT_EQ(sprite->getColor(), (engine::Color3B{255, 255, 255}));
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0);
    // Restarting the flash plays the sound again, so each call is heard.
    EXPECT_EQ(errorSounds(), 2);
}

}  // namespace
