/*
 * Checks how picture names become sprite frames and textures by way of the texture cache that the
 * manager was built on. The fixture gives each test its own engine, reading from the fixtures'
 * content folder, and collects the log lines in a vector. The tests then compare what the manager
 * returns with what the cache counts and the log holds afterwards.
 */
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
    // Takes its cache from context_, so it must stay declared after it: members are built in
    // declaration order and destroyed in reverse.
    ImageManager images_{context_.textures()};

    std::vector<std::string> logLines_;
};

TEST_F(ImageManagerTest, FramesCoverTheWholeCachedPicture)
{
    const engine::RefPtr<engine::SpriteFrame> first = images_.frameForImageName(kPicture);
    const engine::RefPtr<engine::SpriteFrame> second = images_.frameForImageName(kPicture);
    ASSERT_TRUE(first && second);
    // Two requests give two frame objects, but both must point at the one cached texture.
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(first->getRect(), engine::Rect(0.0f, 0.0f, 120.0f, 90.0f));
    ASSERT_TRUE(first->getTexture());
    EXPECT_EQ(first->getTexture().get(), second->getTexture().get());
    EXPECT_EQ(first->getTexture().get(), images_.textureForName(kPicture).get());
    EXPECT_EQ(context_.textures().count(), 1u);
}

TEST_F(ImageManagerTest, MissingPictureGivesAnEmptyFrameAndALogLine)
{
    const engine::RefPtr<engine::SpriteFrame> frame = images_.frameForImageName("nowhere.png");
    ASSERT_TRUE(frame);
    EXPECT_FALSE(frame->getTexture());
    EXPECT_EQ(frame->getRect(), engine::Rect());
    EXPECT_EQ(logLines_.size(), 1u);
    // From the content folder this path leads back to the real picture, yet no texture may come of
    // it.
    EXPECT_FALSE(images_.textureForName("../content/creature120x90.png"));
}

TEST_F(ImageManagerTest, LoadingTwiceKeepsOneTextureAndUnloadingAStrangerChangesNothing)
{
    images_.loadTexture(kPicture);
    // The address is kept because a count of 1 alone would also fit a texture that was replaced by
    // the second load.
    const engine::Texture* loaded = context_.textures().getTextureForKey(kPicture).get();
    images_.loadTexture(kPicture);
    EXPECT_EQ(context_.textures().count(), 1u);
    EXPECT_EQ(context_.textures().getTextureForKey(kPicture).get(), loaded);

    images_.unloadTexture("never-loaded.png");
    EXPECT_EQ(context_.textures().count(), 1u);
    images_.unloadTexture(kPicture);
    EXPECT_EQ(context_.textures().count(), 0u);
}

TEST_F(ImageManagerTest, DescriptionLogsSummaryThenDescription)
{
    images_.loadTexture(kPicture);
    // Drops whatever loading logged, so the comparison sees just the lines of description(), in
    // order.
    logLines_.clear();
    images_.description();
    const engine::TextureCache* cache = &context_.textures();
    EXPECT_EQ(logLines_, (std::vector<std::string>{cache->getCachedTextureInfo(), cache->description()}));
}

}  // namespace
