#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "PlatformTestSupport.h"
#include "engine/platform/DecodeWorkers.h"
#include "engine/platform/EngineContext.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/LaterDecoder.h"
#include "engine/platform/SdlTexture.h"
#include "engine/platform/TextureCache.h"

using engine::LaterDecoder;
using platformtest::LogCapture;

namespace {

// A decoder that answers when the test says so, as a page's browser answers between tasks.
class HeldDecoder : public LaterDecoder {
public:
    void decode(const std::vector<unsigned char>& bytes, Answer answer) override
    {
        asked.push_back({bytes, std::move(answer)});
    }

    // Answers the oldest question with `width` x `height` pixels of one ARGB colour.
    void answerWith(int width, int height, std::uint32_t argb)
    {
        const std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), argb);
        takeOldest()(Pixels{width, height, reinterpret_cast<const unsigned char*>(pixels.data())});
    }
    void refuse() { takeOldest()(std::nullopt); }

    struct Question {
        std::vector<unsigned char> bytes;
        Answer answer;
    };
    std::vector<Question> asked;

private:
    Answer takeOldest()
    {
        Answer answer = std::move(asked.front().answer);
        asked.erase(asked.begin());
        return answer;
    }
};

constexpr std::uint32_t kAnsweredColour = 0xff204060;

class LaterDecoderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        workers->setThreadCount(0);
        workers->setIdleJobs(true);
        context.files().setResourceRoot(platformtest::fixtureRoot());
        context.files().addSearchPath("pictures");
        cache->decodeAheadWith(&decoder);
    }
    void TearDown() override { runIdleJobs(); }

    void runIdleJobs()
    {
        while (workers->runIdleJob()) {
        }
    }
    std::optional<engine::Color4B> onlyColourOf(const std::string& name)
    {
        const auto* picture = dynamic_cast<const engine::SdlTexture*>(cache->addImage(name).get());
        return picture ? picture->singleColour() : std::nullopt;
    }

    HeldDecoder decoder;
    engine::EngineContext context{engine::Size(800.0f, 1280.0f)};
    engine::DecodeWorkers* workers = &context.decodeWorkers();
    engine::TextureCache* cache = &context.textures();
};

// halves.png is two colours: one colour in the cache means the decoder's answer was taken.
TEST_F(LaterDecoderTest, AnsweredPicturesAreTheDecodersPixelsOneFileAtATimeInIdleTime)
{
    cache->prefetchImages({"halves.png", "photo.jpg"});
    EXPECT_TRUE(decoder.asked.empty());
    EXPECT_EQ(cache->prefetchesUnanswered(), 2u);
    ASSERT_TRUE(workers->runIdleJob());
    EXPECT_EQ(decoder.asked.size(), 1u);
    runIdleJobs();
    ASSERT_EQ(decoder.asked.size(), 2u);

    LogCapture log;
    decoder.answerWith(20, 10, kAnsweredColour);
    decoder.answerWith(12, 6, kAnsweredColour);
    EXPECT_EQ(cache->prefetchesUnanswered(), 0u);
    EXPECT_EQ(onlyColourOf("halves.png"), engine::Color4B(0x20, 0x40, 0x60, 0xff));
    engine::RefPtr<engine::Texture> photo = cache->addImage("photo.jpg");
    ASSERT_TRUE(photo);
    EXPECT_EQ(photo->getContentSize(), engine::Size(12, 6));
    EXPECT_TRUE(photo->isOpaque());
    EXPECT_EQ(cache->prefetchCount(), 0u);
    EXPECT_TRUE(log.lines.empty());
}

// Refused, or pixels of another size than the header says: the engine's own decoder takes the
// file, in idle time, with one log line.
TEST_F(LaterDecoderTest, ARefusalOrAnAnswerOfTheWrongSizeFallsBackToTheEnginesDecoder)
{
    struct Case {
        const char* what;
        int width;
        int height;
    };
    for (const Case& answer : {Case{"refused", 0, 0}, Case{"too narrow", 19, 10}, Case{"too tall", 20, 11}}) {
        cache->removeAllTextures();
        cache->prefetchImages({"halves.png"});
        runIdleJobs();
        ASSERT_EQ(decoder.asked.size(), 1u) << answer.what;
        LogCapture log;
        if (answer.width == 0) {
            decoder.refuse();
        } else {
            decoder.answerWith(answer.width, answer.height, kAnsweredColour);
        }
        EXPECT_TRUE(log.contains("TextureCache: decoding halves.png here instead")) << answer.what;
        EXPECT_EQ(cache->prefetchesUnanswered(), 0u) << answer.what;
        EXPECT_TRUE(workers->hasIdleJobs()) << answer.what;
        runIdleJobs();
        engine::RefPtr<engine::Texture> halves = cache->addImage("halves.png");
        ASSERT_TRUE(halves) << answer.what;
        EXPECT_EQ(halves->getContentSize(), engine::Size(20, 10)) << answer.what;
        EXPECT_EQ(dynamic_cast<const engine::SdlTexture*>(halves.get())->singleColour(), std::nullopt) << answer.what;
        EXPECT_EQ(log.lines.size(), 1u) << answer.what;
    }
}

// The page's one thread cannot wait for an answer that comes only once it is given back: a picture
// asked for first is decoded there and then, and the late answer changes nothing.
TEST_F(LaterDecoderTest, APictureAskedForBeforeItsAnswerIsDecodedInPlaceAndTheAnswerDropped)
{
    cache->prefetchImages({"halves.png", "photo.jpg"});
    ASSERT_TRUE(workers->runIdleJob());
    ASSERT_EQ(decoder.asked.size(), 1u);
    LogCapture log;
    EXPECT_EQ(onlyColourOf("halves.png"), std::nullopt);
    EXPECT_EQ(cache->addImage("halves.png")->getContentSize(), engine::Size(20, 10));
    // photo.jpg's hand-off had not even started: it is read the ordinary way, and never handed off.
    EXPECT_EQ(cache->addImage("photo.jpg")->getContentSize(), engine::Size(12, 6));
    runIdleJobs();
    EXPECT_EQ(decoder.asked.size(), 1u);
    decoder.answerWith(20, 10, kAnsweredColour);
    EXPECT_EQ(onlyColourOf("halves.png"), std::nullopt);
    EXPECT_EQ(cache->prefetchCount(), 0u);
    EXPECT_TRUE(log.lines.empty());
}

// The header is checked before the decoder sees the file, and a dropped preload's answer finds
// nothing to fill.
TEST_F(LaterDecoderTest, ABrokenHeaderNeverReachesTheDecoderAndADroppedPreloadIgnoresItsAnswer)
{
    cache->prefetchImages({"broken.png", "nowhere.png", "halves.png"});
    runIdleJobs();
    ASSERT_EQ(decoder.asked.size(), 1u);
    EXPECT_EQ(cache->prefetchesUnanswered(), 1u);
    {
        LogCapture log;
        EXPECT_FALSE(cache->addImage("broken.png"));
        EXPECT_FALSE(cache->addImage("nowhere.png"));
        EXPECT_TRUE(log.contains("cannot decode picture broken.png"));
        EXPECT_TRUE(log.contains("missing picture nowhere.png"));
    }
    cache->removeAllTextures();
    EXPECT_EQ(cache->prefetchesUnanswered(), 0u);
    LogCapture log;
    decoder.answerWith(20, 10, kAnsweredColour);
    EXPECT_FALSE(workers->hasIdleJobs());
    EXPECT_EQ(cache->count(), 0u);
    EXPECT_TRUE(log.lines.empty());
}

}  // namespace
