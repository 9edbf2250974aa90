#include "game/common/ImageManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/EngineContext.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/TextureCache.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/Texture.h"

namespace {

constexpr const char* kPicture = "creature120x90.png";

class ImageManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        context_.files().setResourceRoot(TIDEPOOL_SOURCE_DIR "/tests/fixtures");
        context_.files().addSearchPath("content");
        engine::Log::setSink([this](const std::string& line) { logLines_.push_back(line); });
    }

    // A fresh engine per test; its end takes the log sink and the pictures back.
    engine::EngineContext context_{engine::Size(800.0f, 1280.0f)};

    std::vector<std::string> logLines_;
};

TEST_F(ImageManagerTest, FramesCoverTheWholeCachedPicture)
{
    const engine::RefPtr<engine::SpriteFrame> first = ImageManager::frameForImageName(kPicture);
    const engine::RefPtr<engine::SpriteFrame> second = ImageManager::frameForImageName(kPicture);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(first->getRect(), engine::Rect(0.0f, 0.0f, 120.0f, 90.0f));
    ASSERT_TRUE(first->getTexture());
    EXPECT_EQ(first->getTexture().get(), second->getTexture().get());
    EXPECT_EQ(first->getTexture().get(), ImageManager::textureForName(kPicture).get());
    EXPECT_EQ(engine::EngineContext::current().textures().count(), 1u);
}

TEST_F(ImageManagerTest, MissingPictureGivesAnEmptyFrameAndALogLine)
{
    const engine::RefPtr<engine::SpriteFrame> frame = ImageManager::frameForImageName("nowhere.png");
    ASSERT_TRUE(frame);
    EXPECT_FALSE(frame->getTexture());
    EXPECT_EQ(frame->getRect(), engine::Rect());
    EXPECT_EQ(logLines_.size(), 1u);
    EXPECT_FALSE(ImageManager::textureForName("../content/creature120x90.png"));
}

TEST_F(ImageManagerTest, LoadingTwiceKeepsOneTextureAndUnloadingAStrangerChangesNothing)
{
    ImageManager::loadTexture(kPicture);
    const engine::Texture* loaded = engine::EngineContext::current().textures().getTextureForKey(kPicture).get();
    ImageManager::loadTexture(kPicture);
    EXPECT_EQ(engine::EngineContext::current().textures().count(), 1u);
    EXPECT_EQ(engine::EngineContext::current().textures().getTextureForKey(kPicture).get(), loaded);

    ImageManager::unloadTexture("never-loaded.png");
    EXPECT_EQ(engine::EngineContext::current().textures().count(), 1u);
    ImageManager::unloadTexture(kPicture);
    EXPECT_EQ(engine::EngineContext::current().textures().count(), 0u);
}

TEST_F(ImageManagerTest, DescriptionLogsSummaryThenDescription)
{
    ImageManager::loadTexture(kPicture);
    logLines_.clear();
    ImageManager::description();
    const engine::TextureCache* cache = &engine::EngineContext::current().textures();
    EXPECT_EQ(logLines_, (std::vector<std::string>{cache->getCachedTextureInfo(), cache->description()}));
}

}  // namespace
