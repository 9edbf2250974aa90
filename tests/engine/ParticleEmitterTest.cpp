#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "PlatformTestSupport.h"
#include "engine/core/Random.h"
#include "engine/platform/EngineContext.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/SdlView.h"
#include "engine/platform/TextureCache.h"
#include "engine/runtime/Director.h"
#include "engine/scene/ParticleEmitter.h"
#include "engine/scene/Scene.h"

using namespace engine;
using platformtest::LogCapture;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class ParticleEmitterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        context.random().seed(7);
        FileSystem* files = &context.files();
        files->setResourceRoot(platformtest::fixtureRoot());
        files->addSearchPath("pictures");
        files->addSearchPath("particles");
        scene = Scene::create();
        director->runWithScene(scene);
    }
    void TearDown() override { context.reset(); }

    void step(float seconds)
    {
        for (int frame = 0; frame < static_cast<int>(std::lround(seconds / kFrame)); ++frame) {
            director->stepFrame(kFrame);
        }
    }

    // A plain emitter: one particle a tenth of a second, each living a second, nothing varied.
    static ParticleEmitter::Config steadyConfig()
    {
        ParticleEmitter::Config config;
        config.maxParticles = 10;
        config.lifespan = 1.0f;
        config.startSize = 10.0f;
        config.finishSize = 30.0f;
        config.startColor = {1, 0, 0, 1};
        config.finishColor = {0, 0, 1, 1};
        return config;
    }

    DrawList drawn(ParticleEmitter& emitter)
    {
        DrawList list;
        emitter.draw(list, AffineTransform::identity());
        return list;
    }

    // One particle a second living two seconds: the first is born at 1 s, so at 1.5 s it is half
    // a second old and alone.
    static ParticleEmitter::Config slowConfig()
    {
        ParticleEmitter::Config config = steadyConfig();
        config.maxParticles = 2;
        config.lifespan = 2.0f;
        return config;
    }

    EngineContext context{Size(800.0f, 1280.0f)};
    Director* director = (&context.director());
    RefPtr<Scene> scene;
};

TEST_F(ParticleEmitterTest, IntegersAndRealsReadAlike)
{
    RefPtr<ParticleEmitter> reals = ParticleEmitter::create(&context.particles(), "reals.plist");
    RefPtr<ParticleEmitter> integers = ParticleEmitter::create(&context.particles(), "integers.plist");
    ASSERT_TRUE(reals && integers);
    for (const ParticleEmitter* emitter : {reals.get(), integers.get()}) {
        const ParticleEmitter::Config& config = emitter->getConfig();
        EXPECT_EQ(config.maxParticles, 40);
        EXPECT_EQ(config.mode, ParticleEmitter::Mode::Gravity);
        EXPECT_FLOAT_EQ(config.duration, 0.5f);
        EXPECT_FLOAT_EQ(config.angle, 90.0f);
        EXPECT_FLOAT_EQ(config.gravity.y, -50.0f);
        EXPECT_FLOAT_EQ(config.lifespanVariance, 0.25f);
        EXPECT_FLOAT_EQ(config.finishSizeVariance, 2.0f);
        EXPECT_FLOAT_EQ(config.startColor.g, 0.5f);
        EXPECT_FLOAT_EQ(config.maxRadius, 100.0f);
        EXPECT_EQ(config.blend, BlendFunc::additive());
        EXPECT_EQ(emitter->getPosition(), Vec2(400, 640));
        EXPECT_FLOAT_EQ(emitter->getEmissionRate(), 40.0f);
    }
}

TEST_F(ParticleEmitterTest, ThePictureComesFromItsFileOrFromTheEmbeddedData)
{
    RefPtr<ParticleEmitter> named = ParticleEmitter::create(&context.particles(), "reals.plist");
    ASSERT_TRUE(named->getTexture());
    EXPECT_EQ(named->getTexture()->getName(), "white.png");

    LogCapture log;
    RefPtr<ParticleEmitter> embedded = ParticleEmitter::create(&context.particles(), "embedded.plist");
    ASSERT_TRUE(embedded->getTexture());
    EXPECT_EQ(embedded->getTexture()->getContentSize(), Size(10, 20));
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(ParticleEmitterTest, ABadPlistGivesAnEmptyEmitterThatLeaves)
{
    for (const char* name : {"broken.plist", "notaplist.plist", "nowhere.plist", "../particles/reals.plist"}) {
        LogCapture log;
        RefPtr<ParticleEmitter> emitter = ParticleEmitter::create(&context.particles(), name);
        ASSERT_TRUE(emitter) << name;
        EXPECT_TRUE(log.contains(name)) << name;
        EXPECT_FALSE(emitter->isActive());
        scene->addChild(emitter);
        step(kFrame);
        EXPECT_EQ(emitter->getParticleCount(), 0u);
        EXPECT_EQ(emitter->getParent(), nullptr) << name;
    }
}

// Named once per asset tree while one engine lives; a fresh engine (the next test, a relaunch)
// names it again.
TEST_F(ParticleEmitterTest, ABadPlistIsNamedOnceUntilTheEngineIsReset)
{
    const auto namings = [this] {
        LogCapture log;
        ParticleEmitter::create(&context.particles(), "broken.plist");
        ParticleEmitter::create(&context.particles(), "broken.plist");
        return log.lines.size();
    };
    EXPECT_EQ(namings(), 1u);
    context.reset();
    context.files().setResourceRoot(platformtest::fixtureRoot());
    context.files().addSearchPath("particles");
    EXPECT_EQ(namings(), 1u);
}

TEST_F(ParticleEmitterTest, AFiniteEmitterStopsAndLeavesWhenItsLastParticleDies)
{
    ParticleEmitter::Config config = steadyConfig();
    config.duration = 0.5f;
    RefPtr<ParticleEmitter> emitter = ParticleEmitter::createWithConfig(&context.particles(), config);
    scene->addChild(emitter);

    // Ten a second, each living a second, for half a second.
    step(0.25f);
    EXPECT_NEAR(static_cast<double>(emitter->getParticleCount()), 2.0, 1.0);
    step(0.3f);
    EXPECT_FALSE(emitter->isActive());
    const std::size_t emitted = emitter->getParticleCount();
    EXPECT_NEAR(static_cast<double>(emitted), 5.0, 1.0);
    step(0.75f);
    EXPECT_EQ(emitter->getParent(), scene.get());
    EXPECT_LT(emitter->getParticleCount(), emitted);
    step(0.3f);
    EXPECT_EQ(emitter->getParticleCount(), 0u);
    EXPECT_EQ(emitter->getParent(), nullptr);
    EXPECT_TRUE(scene->getChildren().empty());
}

TEST_F(ParticleEmitterTest, DurationMinusOneRunsForEverAtMostMaxParticles)
{
    ParticleEmitter::Config config = steadyConfig();
    RefPtr<ParticleEmitter> emitter = ParticleEmitter::createWithConfig(&context.particles(), config);
    scene->addChild(emitter);
    step(30.0f);
    EXPECT_TRUE(emitter->isActive());
    EXPECT_LE(emitter->getParticleCount(), 10u);
    EXPECT_GE(emitter->getParticleCount(), 9u);
    EXPECT_EQ(emitter->getParent(), scene.get());
}

TEST_F(ParticleEmitterTest, GravityModeMovesBySpeedAndGravity)
{
    ParticleEmitter::Config config = slowConfig();
    config.angle = 90.0f;
    config.speed = 100.0f;
    config.gravity = {60.0f, 0.0f};
    RefPtr<ParticleEmitter> emitter = ParticleEmitter::createWithConfig(&context.particles(), config);
    scene->addChild(emitter);
    step(1.5f);

    const DrawList list = drawn(*emitter);
    ASSERT_EQ(list.commands.size(), 1u);
    // Half a second in the air: up by 100 * 0.5, sideways by 60 * 0.5^2 / 2.
    const Vec2 centre = list.commands[0].transform.apply(Vec2(0.5f, 0.5f));
    EXPECT_NEAR(centre.y, 50.0f, 2.0f);
    EXPECT_NEAR(centre.x, 7.5f, 1.0f);
}

TEST_F(ParticleEmitterTest, RadiusModeCirclesInwards)
{
    ParticleEmitter::Config config = slowConfig();
    config.mode = ParticleEmitter::Mode::Radius;
    config.maxRadius = 100.0f;
    config.minRadius = 0.0f;
    config.rotatePerSecond = 90.0f;
    RefPtr<ParticleEmitter> emitter = ParticleEmitter::createWithConfig(&context.particles(), config);
    scene->addChild(emitter);
    step(1.5f);

    const DrawList list = drawn(*emitter);
    ASSERT_EQ(list.commands.size(), 1u);
    const Vec2 centre = list.commands[0].transform.apply(Vec2(0.5f, 0.5f));
    // A quarter of its life gone: the radius is a quarter of the way from 100 to 0, turned 45 degrees.
    EXPECT_NEAR(centre.length(), 75.0f, 2.0f);
    EXPECT_NEAR(std::atan2(centre.y, centre.x) * 180.0f / 3.14159265f, 45.0f, 2.0f);
}

TEST_F(ParticleEmitterTest, ColourAndSizeMoveFromStartToFinish)
{
    RefPtr<ParticleEmitter> emitter = ParticleEmitter::createWithConfig(&context.particles(), slowConfig());
    emitter->setOpacity(128);
    scene->addChild(emitter);
    step(1.5f);

    const DrawList list = drawn(*emitter);
    ASSERT_EQ(list.commands.size(), 1u);
    const DrawCommand& particle = list.commands[0];
    // A quarter of the way from red to blue and from size 10 to 30; the node's opacity on top.
    EXPECT_NEAR(particle.color.r, 191, 3);
    EXPECT_NEAR(particle.color.b, 64, 3);
    EXPECT_EQ(particle.color.a, 128);
    // No picture: a unit square scaled to the size.
    EXPECT_EQ(particle.kind, DrawCommand::Kind::ColorQuad);
    EXPECT_NEAR(particle.transform.a, 15.0f, 0.3f);
}

TEST_F(ParticleEmitterTest, TheDumpShowsCountAndState)
{
    RefPtr<ParticleEmitter> emitter = ParticleEmitter::create(&context.particles(), "reals.plist");
    scene->addChild(emitter);
    step(0.2f);
    NodeProps props;
    emitter->describeProps(props);
    EXPECT_EQ(emitter->getTypeName(), "ParticleEmitter");
    ASSERT_TRUE(props.find("particleCount"));
    EXPECT_EQ(std::get<int>(*props.find("particleCount")), static_cast<int>(emitter->getParticleCount()));
    EXPECT_GT(emitter->getParticleCount(), 0u);
    EXPECT_EQ(std::get<bool>(*props.find("active")), true);
}

TEST_F(ParticleEmitterTest, ParticlesDrawWithTheirBlendOnAHeadlessFrame)
{
    RefPtr<SdlView> view = SdlView::createHeadless(800, 1280);
    ASSERT_TRUE(view);
    director->setOpenGLView(view);
    ParticleEmitter::Config config = steadyConfig();
    config.maxParticles = 1;
    config.lifespan = 5.0f;
    config.startSize = config.finishSize = 64.0f;
    config.startColor = config.finishColor = {0, 1, 0, 1};
    config.textureFileName = "white.png";
    config.blend = BlendFunc::additive();
    config.sourcePosition = {200, 300};
    RefPtr<ParticleEmitter> emitter = ParticleEmitter::createWithConfig(&context.particles(), config);
    scene->addChild(emitter);
    step(5.5f);

    DrawList list;
    director->buildDrawList(list);
    ASSERT_FALSE(list.commands.empty());
    EXPECT_EQ(list.commands.back().blend, BlendFunc::additive());
    view->present(list);
    const SdlView::Frame frame = view->readFrame();
    EXPECT_EQ(frame.at(200, 1280 - 300).g, 255);
    EXPECT_EQ(frame.at(200 + 40, 1280 - 300).g, list.clearColor.g);
}

}  // namespace
