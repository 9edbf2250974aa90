// What a particle file can make the game do, bounded: its values, how long a one-off lasts, how
// many particles live at once, and how often a broken picture of it is logged or decoded.
#include <gtest/gtest.h>

#include <zlib.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "PlatformTestSupport.h"
#include "engine/core/Random.h"
#include "engine/platform/EngineContext.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/TextureCache.h"
#include "engine/runtime/Director.h"
#include "engine/scene/DrawList.h"
#include "engine/scene/ParticleEmitter.h"
#include "engine/scene/Scene.h"

using namespace engine;
using platformtest::LogCapture;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A celebration-like file, with `changes` (key, value) in place of its own values or added.
std::string plist(const std::vector<std::pair<std::string, std::string>>& changes)
{
    std::map<std::string, std::string> values = {{"maxParticles", "240"}, {"duration", "0.3"},
                                                 {"particleLifespan", "0.9"}, {"speed", "100"},
                                                 {"startParticleSize", "20"}};
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>";
    for (const auto& [key, value] : changes) {
        values[key] = value;
    }
    for (const auto& [key, value] : values) {
        const bool isText = key == "textureFileName" || key == "textureImageData";
        text += "<key>" + key + "</key>" + (isText ? "<string>" + value + "</string>" : "<real>" + value + "</real>");
    }
    return text + "</dict></plist>\n";
}

class ParticleLimits : public ::testing::Test {
protected:
    void SetUp() override
    {
        char folder[] = "/tmp/tidepool-particles-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        root_ = folder;
        context.random().seed(3);
        context.files().setResourceRoot(root_.string());
        scene = Scene::create();
        director->runWithScene(scene);
    }
    void TearDown() override
    {
        context.reset();
        std::filesystem::remove_all(root_);
    }

    void write(const std::string& name, const std::string& text) const { std::ofstream(root_ / name) << text; }

    void step(float seconds)
    {
        for (int frame = 0; frame < static_cast<int>(std::lround(seconds / kFrame)); ++frame) {
            director->stepFrame(kFrame);
        }
    }

    EngineContext context{Size(800.0f, 1280.0f)};
    Director* director = (&context.director());
    RefPtr<Scene> scene;
    std::filesystem::path root_;
};

TEST_F(ParticleLimits, AValueThatIsNotAFiniteNumberRefusesTheFile)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"duration", "nan"}, {"particleLifespan", "inf"}, {"speed", "-inf"}, {"gravityx", "1e39"},
        {"startColorRed", "NAN"},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto& [key, value] = cases[i];
        SCOPED_TRACE(key + " " + value);
        const std::string name = "bad" + std::to_string(i) + ".plist";
        write(name, plist({{key, value}}));
        LogCapture log;
        RefPtr<ParticleEmitter> emitter = ParticleEmitter::create(&context.particles(), name);
        ASSERT_NE(emitter, nullptr);
        EXPECT_FALSE(emitter->isActive());
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find(key + " is not a finite number"), std::string::npos) << log.lines[0];
    }
}

// A celebration whose file says "for ever" (or for a very long time) ends all the same; the file is
// named once however many celebrations ask for it. The shipped kind ends by itself, unnamed.
TEST_F(ParticleLimits, AOneOffEndsInBoundedTimeWhateverItsFileSays)
{
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> changes;
        bool named;
    };
    const std::vector<Case> cases = {
        {"for ever", {{"duration", "-1"}}, true},
        {"a day", {{"duration", "86400"}}, true},
        {"particles living an hour", {{"particleLifespan", "3600"}}, true},
        {"as shipped", {}, false},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        const std::string name = "long" + std::to_string(i) + ".plist";
        write(name, plist(cases[i].changes));
        LogCapture log;
        std::vector<RefPtr<ParticleEmitter>> effects;
        for (int celebration = 0; celebration < 3; ++celebration) {
            effects.push_back(ParticleEmitter::createOneOff(&context.particles(), name, 3.0f));
            scene->addChild(effects.back());
            step(0.5f);
        }
        step(3.0f);
        for (const RefPtr<ParticleEmitter>& effect : effects) {
            EXPECT_EQ(effect->getParent(), nullptr);
            EXPECT_EQ(effect->getParticleCount(), 0u);
        }
        EXPECT_EQ(log.lines.size(), cases[i].named ? 1u : 0u);
    }
    EXPECT_EQ(ParticleEmitter::getParticleCountInAll(), 0u);
}

// Endless effects that pile up (a file that never ends, added at every board) cannot make a frame's
// work unbounded: all emitters together keep at most 20000 particles.
TEST_F(ParticleLimits, AllEmittersTogetherKeepABoundedNumberOfParticles)
{
    write("endless.plist", plist({{"duration", "-1"}, {"maxParticles", "10000"}, {"particleLifespan", "2"}}));
    for (int board = 0; board < 8; ++board) {
        scene->addChild(ParticleEmitter::create(&context.particles(), "endless.plist"));
        step(1.0f);
    }
    EXPECT_LE(ParticleEmitter::getParticleCountInAll(), 20000u);
    EXPECT_GT(ParticleEmitter::getParticleCountInAll(), 19000u);
    scene->removeAllChildren();
    EXPECT_EQ(ParticleEmitter::getParticleCountInAll(), 0u);
}

std::string base64(const std::vector<unsigned char>& bytes)
{
    static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    for (std::size_t at = 0; at < bytes.size(); at += 3) {
        const unsigned value = (bytes[at] << 16) | ((at + 1 < bytes.size() ? bytes[at + 1] : 0) << 8) |
                               (at + 2 < bytes.size() ? bytes[at + 2] : 0);
        for (int digit = 0; digit < 4; ++digit) {
            text += at * 8 + static_cast<std::size_t>(digit) * 6 < bytes.size() * 8 ? kDigits[(value >> (18 - 6 * digit)) & 63] : '=';
        }
    }
    return text;
}

// 17 MB of zeros, gzip'd: past the 16 MB an embedded picture may inflate to.
std::string inflatesTooFar()
{
    const std::vector<unsigned char> zeros(17u * 1024u * 1024u, 0);
    uLongf packedSize = compressBound(static_cast<uLong>(zeros.size()));
    std::vector<unsigned char> packed(packedSize);
    compress2(packed.data(), &packedSize, zeros.data(), static_cast<uLong>(zeros.size()), 9);
    packed.resize(packedSize);
    return base64(packed);
}

// A picture the file names by a refused path, an embedded picture that is not base64, one that is
// not a picture, one that inflates too far: each is named once, however many celebrations ask.
TEST_F(ParticleLimits, AnUnusablePictureIsNamedOnceAndNotDecodedAgain)
{
    const std::vector<std::pair<const char*, std::pair<std::string, std::string>>> cases = {
        {"a refused picture name", {"textureFileName", "../../etc/passwd"}},
        {"an absolute picture name", {"textureFileName", "/etc/passwd"}},
        {"embedded data not in base64", {"textureImageData", "!!not base64!!"}},
        {"embedded data not a picture", {"textureImageData", base64({'n', 'o', 'p', 'e'})}},
        {"embedded data past the cap", {"textureImageData", inflatesTooFar()}},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].first);
        const std::string name = "picture" + std::to_string(i) + ".plist";
        write(name, plist({cases[i].second}));
        LogCapture log;
        for (int celebration = 0; celebration < 3; ++celebration) {
            RefPtr<ParticleEmitter> emitter = ParticleEmitter::createOneOff(&context.particles(), name, 3.0f);
            ASSERT_NE(emitter, nullptr);
            EXPECT_EQ(emitter->getTexture(), nullptr);
        }
        EXPECT_EQ(log.lines.size(), 1u) << (log.lines.empty() ? "" : log.lines.back());
    }
}

// A file asking for far more than the game can show: each value is held, with one line naming
// them, and every quad drawn from it is finite.
TEST_F(ParticleLimits, ValuesPastWhatTheGameCanShowAreHeldWithOneLine)
{
    write("huge.plist", plist({{"maxParticles", "10000"}, {"startParticleSize", "8.2e25"}, {"finishParticleSize", "1e16"},
                               {"rotationEnd", "1e30"}, {"speed", "-1e20"}, {"duration", "-1"}, {"particleLifespan", "5"}}));
    LogCapture log;
    RefPtr<ParticleEmitter> emitter = ParticleEmitter::create(&context.particles(), "huge.plist");
    ASSERT_NE(emitter, nullptr);
    ASSERT_EQ(log.lines.size(), 1u);
    for (const char* held : {"startParticleSize 8.2e+25 (held to 8192)", "finishParticleSize 1e+16 (held to 8192)",
                             "rotationEnd 1e+30 (held to 36000)", "speed -1e+20 (held to 65536)"}) {
        EXPECT_NE(log.lines[0].find(held), std::string::npos) << log.lines[0];
    }
    EXPECT_EQ(emitter->getConfig().speed, -65536.0f);
    scene->addChild(emitter);
    step(2.0f);
    EXPECT_GT(emitter->getParticleCount(), 1000u);
    DrawList list;
    emitter->draw(list, AffineTransform::identity());
    ASSERT_FALSE(list.commands.empty());
    for (const DrawCommand& command : list.commands) {
        const AffineTransform& t = command.transform;
        ASSERT_TRUE(std::isfinite(t.a) && std::isfinite(t.b) && std::isfinite(t.c) && std::isfinite(t.d) &&
                    std::isfinite(t.tx) && std::isfinite(t.ty));
    }
}

}  // namespace
