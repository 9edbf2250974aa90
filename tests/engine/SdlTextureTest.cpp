#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "PlatformTestSupport.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/SdlTexture.h"

using engine::RefPtr;
using engine::SdlTexture;

namespace {

// A software renderer on its own 20 x 10 surface, for reading back what a texture drew.
class Target {
public:
    Target()
        : surface_(SDL_CreateRGBSurfaceWithFormat(0, 20, 10, 32, SDL_PIXELFORMAT_ARGB8888)),
          renderer_(SDL_CreateSoftwareRenderer(surface_)),
          alive_(std::make_shared<const bool>(true))
    {
    }
    ~Target()
    {
        alive_.reset();
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }
    Target(const Target&) = delete;
    Target& operator=(const Target&) = delete;

    // Copies the whole texture over the whole target, unblended, and reads the pixels back.
    std::vector<Uint32> draw(const SdlTexture& texture)
    {
        SDL_Texture* uploaded = texture.textureFor(renderer_, alive_);
        if (!uploaded) {
            return {};
        }
        SDL_SetTextureBlendMode(uploaded, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(renderer_, uploaded, nullptr, nullptr);
        SDL_RenderPresent(renderer_);
        const auto* pixels = static_cast<const Uint32*>(surface_->pixels);
        return {pixels, pixels + surface_->w * surface_->h};
    }

private:
    SDL_Surface* surface_;
    SDL_Renderer* renderer_;
    std::shared_ptr<const bool> alive_;
};

// The fixture pictures found by bare name, as the game finds its own.
class FixturePictures {
public:
    FixturePictures()
    {
        engine::FileSystem* files = engine::FileSystem::getInstance();
        files->reset();
        files->setResourceRoot(platformtest::fixtureRoot());
        files->addSearchPath("pictures");
    }
    ~FixturePictures() { engine::FileSystem::getInstance()->reset(); }
    FixturePictures(const FixturePictures&) = delete;
    FixturePictures& operator=(const FixturePictures&) = delete;
};

RefPtr<SdlTexture> halves()
{
    const auto bytes = engine::FileSystem::getInstance()->getDataFromFile("halves.png");
    std::string failure;
    return bytes ? SdlTexture::createFromFile("halves.png", *bytes, failure) : nullptr;
}

// Once a renderer holds a file's pixels, the texture keeps neither pixels nor bytes; another
// renderer still gets the same picture, read from the file and decoded again.
TEST(SdlTexture, AFilesPixelsLiveInTheRendererOnceUploaded)
{
    FixturePictures pictures;
    RefPtr<SdlTexture> texture = halves();
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->byteSize(), 20u * 10u * 4u);
    Target first;
    const std::vector<Uint32> drawn = first.draw(*texture);
    ASSERT_EQ(drawn.size(), 200u);
    EXPECT_EQ(texture->byteSize(), 0u);
    EXPECT_EQ(texture->pixelsWide(), 20);
    EXPECT_EQ(texture->pixelsHigh(), 10);

    Target second;
    EXPECT_EQ(second.draw(*texture), drawn);
    EXPECT_EQ(first.draw(*texture), drawn);
}

TEST(SdlTexture, PixelsMadeInMemoryStayAfterUpload)
{
    const std::vector<engine::Color4B> pixels(20 * 10, engine::Color4B(10, 20, 30, 255));
    RefPtr<SdlTexture> texture = SdlTexture::createFromPixels("made", 20, 10, pixels);
    ASSERT_TRUE(texture);
    Target first;
    const std::vector<Uint32> drawn = first.draw(*texture);
    EXPECT_EQ(texture->byteSize(), 20u * 10u * 4u);
    Target second;
    EXPECT_EQ(second.draw(*texture), drawn);
}

}  // namespace
