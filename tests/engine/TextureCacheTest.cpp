/*
 * Checks that the texture cache loads pictures by name or from encoded bytes, keeps one texture
 * per key, and turns bad input into a null result with a log line. The fixture builds a new engine
 * context for each test and points its file system at the fixture pictures, so a bare name passed
 * to addImage is found through the search path. Tests then compare texture pointers, the cache's
 * count and the captured log lines.
 */
#include <gtest/gtest.h>

#include <string>

#include "PlatformTestSupport.h"
#include "engine/platform/EngineContext.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/TextureCache.h"

using engine::RefPtr;
using engine::Texture;
using engine::TextureCache;
using platformtest::LogCapture;

namespace {

class TextureCacheTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        context.files().setResourceRoot(platformtest::fixtureRoot());
        context.files().addSearchPath("pictures");
    }

    // A fresh engine per test, and nothing of it after.
    engine::EngineContext context{engine::Size(800.0f, 1280.0f)};
    // Points into the context and owns nothing. It must be declared after the context, because
    // members are initialised in order of declaration.
    TextureCache* cache = &context.textures();
};

TEST_F(TextureCacheTest, LoadsPngAndJpegByBareNameAtPixelSize)
{
    const struct {
        const char* name;
        float width;
        float height;
    } pictures[] = {{"halves.png", 20, 10}, {"tophalf.png", 10, 20}, {"photo.jpg", 12, 6}};
    for (const auto& picture : pictures) {
        RefPtr<Texture> texture = cache->addImage(picture.name);
        ASSERT_TRUE(texture) << picture.name;
        EXPECT_EQ(texture->getContentSize(), engine::Size(picture.width, picture.height)) << picture.name;
        EXPECT_EQ(texture->getName(), picture.name);
    }
    EXPECT_EQ(cache->count(), 3u);
}

TEST_F(TextureCacheTest, OneTexturePerName)
{
    // A second request for a name must give back the same object, not an equal copy, so the
    // pointers are compared.
    RefPtr<Texture> first = cache->addImage("halves.png");
    RefPtr<Texture> again = cache->addImage("halves.png");
    EXPECT_EQ(first.get(), again.get());
    EXPECT_EQ(cache->getTextureForKey("halves.png").get(), first.get());
    EXPECT_EQ(cache->count(), 1u);
}

TEST_F(TextureCacheTest, AMissingOrBrokenPictureIsNullWithOneLineNamingIt)
{
    for (const char* name : {"nowhere.png", "broken.png"}) {
        // A new capture for each name, so the count of one line applies to that picture alone.
        LogCapture log;
        EXPECT_FALSE(cache->addImage(name)) << name;
        ASSERT_EQ(log.lines.size(), 1u) << name;
        EXPECT_NE(log.lines[0].find(name), std::string::npos) << log.lines[0];
    }
    // A failed load leaves no texture that counts as cached.
    EXPECT_EQ(cache->count(), 0u);
}

TEST_F(TextureCacheTest, RemovingByNameDropsOnlyThatEntry)
{
    // Kept to the end on purpose: while this texture lives, a newly loaded one cannot be given its
    // address, so comparing the pointers in the last check means something.
    RefPtr<Texture> held = cache->addImage("halves.png");
    cache->addImage("photo.jpg");
    // Removing a name that is not cached does nothing, and the count stays at 2.
    cache->removeTextureForKey("not-cached.png");
    EXPECT_EQ(cache->count(), 2u);
    cache->removeTextureForKey("halves.png");
    EXPECT_EQ(cache->count(), 1u);
    EXPECT_FALSE(cache->getTextureForKey("halves.png"));
    // A sprite still holding it keeps a usable picture.
    EXPECT_EQ(held->pixelsWide(), 20);
    // Loading again makes a new texture.
    EXPECT_NE(cache->addImage("halves.png").get(), held.get());
}

TEST_F(TextureCacheTest, InfoNamesEveryTextureWithItsBytes)
{
    cache->addImage("halves.png");
    cache->addImage("photo.jpg");
    const std::string info = cache->getCachedTextureInfo();
    EXPECT_NE(info.find("\"halves.png\" 20 x 10"), std::string::npos) << info;
    EXPECT_NE(info.find("\"photo.jpg\" 12 x 6"), std::string::npos) << info;
    EXPECT_NE(info.find("2 textures"), std::string::npos) << info;
    EXPECT_EQ(cache->description(), "TextureCache: 2 textures");
}

TEST_F(TextureCacheTest, EncodedBytesAreCachedUnderTheirKey)
{
    const auto bytes = context.files().getDataFromFile("tophalf.png");
    ASSERT_TRUE(bytes);
    RefPtr<Texture> texture = cache->addImageFromData("embedded-star", *bytes);
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->pixelsHigh(), 20);
    // A key that is already cached wins over the data: the empty bytes could not make a picture,
    // yet the first texture comes back.
    EXPECT_EQ(cache->addImageFromData("embedded-star", {}).get(), texture.get());

    LogCapture log;
    EXPECT_FALSE(cache->addImageFromData("garbage", {1, 2, 3}));
    EXPECT_TRUE(log.contains("garbage"));
}

// At four bytes a pixel, 60000 x 60000 would need 14.4 GB, so the size has to be checked from the
// header. The arrays hold no picture data, so the message about size shows that the refusal came
// from the declared dimensions and not from a failed decode.
TEST_F(TextureCacheTest, APictureDeclaringAHugeSizeIsRefusedBeforeDecoding)
{
    // Just the headers: a PNG and a JPEG that claim 60000 x 60000 pixels.
    const std::vector<unsigned char> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                            0, 0, 0xea, 0x60, 0, 0, 0xea, 0x60, 8, 6, 0, 0, 0};
    const std::vector<unsigned char> jpeg = {0xff, 0xd8, 0xff, 0xe0, 0, 4, 0, 0, 0xff, 0xc0, 0, 11, 8,
                                             0xea, 0x60, 0xea, 0x60, 3, 1, 0x22, 0};
    // Keys of their own: a key whose bytes did not decode stays broken.
    for (const auto& [key, bytes] : {std::pair{"huge.png", &png}, std::pair{"huge.jpg", &jpeg}}) {
        LogCapture log;
        EXPECT_FALSE(cache->addImageFromData(key, *bytes));
        EXPECT_TRUE(log.contains("larger than 8192 pixels")) << (log.lines.empty() ? "" : log.lines[0]);
    }
}

}  // namespace
