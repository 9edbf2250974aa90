#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "PlatformTestSupport.h"
#include "engine/platform/DecodeBudget.h"
#include "engine/platform/DecodeWorkers.h"
#include "engine/platform/EngineContext.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Renderer.h"
#include "engine/platform/SdlTexture.h"
#include "engine/platform/UploadedPictures.h"
#include "engine/platform/ViewGeometry.h"

using engine::RefPtr;
using engine::SdlTexture;

namespace {

// A software renderer on its own 20 x 10 surface, for reading back what a texture drew.
class Target {
public:
    Target()
        : surface_(SDL_CreateRGBSurfaceWithFormat(0, 20, 10, 32, SDL_PIXELFORMAT_ARGB8888)),
          renderer_(SDL_CreateSoftwareRenderer(surface_)),
          uploads_(std::make_shared<engine::UploadedPictures>())
    {
    }
    ~Target()
    {
        uploads_.reset();
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }
    Target(const Target&) = delete;
    Target& operator=(const Target&) = delete;

    // Copies the whole texture over the whole target, unblended, and reads the pixels back.
    std::vector<Uint32> draw(const SdlTexture& texture)
    {
        SDL_Texture* uploaded = texture.textureFor(renderer_, uploads_);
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
    std::shared_ptr<engine::UploadedPictures> uploads_;
};

// The fixture pictures found by bare name, as the game finds its own.
class FixturePictures {
public:
    FixturePictures()
    {
        context_.files().setResourceRoot(platformtest::fixtureRoot());
        context_.files().addSearchPath("pictures");
    }
    engine::EngineContext& context() { return context_; }

private:
    // A fresh engine while the pictures are in use, and nothing of it after.
    engine::EngineContext context_{engine::Size(800.0f, 1280.0f)};
};

RefPtr<SdlTexture> fromFile(engine::EngineContext& context, const std::string& name,
                            SdlTexture::FirstDraw firstDraw = SdlTexture::FirstDraw::Soon)
{
    const auto bytes = context.files().getDataFromFile(name);
    std::string failure;
    return bytes ? SdlTexture::createFromFile(context.decodeSources(), name, *bytes, failure, firstDraw) : nullptr;
}

// A picture of few colours is kept compact, before and after a renderer holds its copy, and every
// renderer draws the same from it.
TEST(SdlTexture, APalettePictureStaysCompactAndDrawsTheSameEverywhere)
{
    FixturePictures pictures;
    RefPtr<SdlTexture> texture = fromFile(pictures.context(), "halves.png");
    ASSERT_TRUE(texture);
    EXPECT_GT(texture->byteSize(), 0u);
    EXPECT_LT(texture->byteSize(), 20u * 10u * 4u);
    Target first;
    const std::vector<Uint32> drawn = first.draw(*texture);
    ASSERT_EQ(drawn.size(), 200u);
    EXPECT_LT(texture->byteSize(), 20u * 10u * 4u);
    EXPECT_EQ(texture->pixelsWide(), 20);
    EXPECT_EQ(texture->pixelsHigh(), 10);

    Target second;
    EXPECT_EQ(second.draw(*texture), drawn);
    EXPECT_EQ(first.draw(*texture), drawn);
}

// A photograph from a file keeps nothing once a renderer holds its copy, nor at all when it was
// decoded ahead of its use; it is read again from the file, and draws the same.
TEST(SdlTexture, APhotographFromAFileIsReadAgainWhenNeeded)
{
    FixturePictures pictures;
    RefPtr<SdlTexture> soon = fromFile(pictures.context(), "photo.jpg");
    RefPtr<SdlTexture> later = fromFile(pictures.context(), "photo.jpg", SdlTexture::FirstDraw::Later);
    ASSERT_TRUE(soon && later);
    EXPECT_EQ(soon->byteSize(), 12u * 6u * 3u);
    EXPECT_EQ(later->byteSize(), 0u);
    EXPECT_TRUE(later->isOpaque());
    Target target;
    const std::vector<Uint32> drawn = target.draw(*soon);
    ASSERT_EQ(drawn.size(), 200u);
    EXPECT_EQ(soon->byteSize(), 0u);
    EXPECT_EQ(target.draw(*later), drawn);
    Target other;
    EXPECT_EQ(other.draw(*soon), drawn);
}

// Where the view shows pictures smaller, a renderer keeps its copies at that size: they still draw
// the whole picture; after a change of scale the old copy is kept until the scale has settled and
// the copy at the new size is ready.
TEST(SdlTexture, ACopyAtTheViewsScaleIsSmallerAndDrawsTheWholePicture)
{
    FixturePictures pictures;
    RefPtr<SdlTexture> texture = fromFile(pictures.context(), "halves.png");  // red left, blue right
    ASSERT_TRUE(texture);
    Target whole;
    const std::vector<Uint32> full = whole.draw(*texture);
    ASSERT_EQ(full.size(), 200u);

    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 20, 10, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    auto uploads = std::make_shared<engine::UploadedPictures>();
    uploads->setScale(0.5f);
    SDL_Texture* copy = texture->textureFor(renderer, uploads);
    ASSERT_NE(copy, nullptr);
    int width = 0;
    int height = 0;
    SDL_QueryTexture(copy, nullptr, nullptr, &width, &height);
    EXPECT_EQ(width, 10);
    EXPECT_EQ(height, 5);
    SDL_RenderCopy(renderer, copy, nullptr, nullptr);
    SDL_RenderPresent(renderer);
    const auto* pixels = static_cast<const Uint32*>(surface->pixels);
    EXPECT_EQ(pixels[0] & 0xffffff, full[0] & 0xffffff);
    EXPECT_EQ(pixels[19] & 0xffffff, full[19] & 0xffffff);
    EXPECT_EQ(uploads->size(), 1u);
    uploads->setScale(1.0f);
    EXPECT_EQ(uploads->size(), 1u);
    // While the scale is still changing (a drag of the window's edge) the old copy is drawn.
    uploads->beginFrame(engine::UploadedPictures::kSecondsScaleSettles / 2.0);
    EXPECT_EQ(texture->textureFor(renderer, uploads), copy);
    // Once it has settled, from the old copy until the new one is ready (a worker may still be making it).
    uploads->beginFrame(engine::UploadedPictures::kSecondsScaleSettles);
    while (width != 20) {
        SDL_Texture* drawn = texture->textureFor(renderer, uploads);
        ASSERT_NE(drawn, nullptr);
        SDL_QueryTexture(drawn, nullptr, nullptr, &width, &height);
    }
    EXPECT_EQ(uploads->size(), 1u);
    EXPECT_EQ(height, 10);
    uploads.reset();
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

// More colours than a compact copy holds: the pixels stay whole, as they came.
TEST(SdlTexture, PixelsMadeInMemoryStayAfterUpload)
{
    std::vector<engine::Color4B> pixels;
    for (int i = 0; i < 20 * 20; ++i) {
        pixels.emplace_back(static_cast<std::uint8_t>(i % 256), static_cast<std::uint8_t>(i / 256), 30, 255);
    }
    engine::EngineContext context(engine::Size(800.0f, 1280.0f));
    RefPtr<SdlTexture> texture = SdlTexture::createFromPixels(context.decodeSources(), "made", 20, 20, pixels);
    ASSERT_TRUE(texture);
    Target first;
    const std::vector<Uint32> drawn = first.draw(*texture);
    EXPECT_EQ(texture->byteSize(), 20u * 20u * 4u);
    Target second;
    EXPECT_EQ(second.draw(*texture), drawn);
}

// The whole 20 x 10 frame of a renderer drawing into its own surface, with one picture or nothing.
class OwnFrame {
public:
    OwnFrame()
        : surface_(SDL_CreateRGBSurfaceWithFormat(0, 20, 10, 32, SDL_PIXELFORMAT_ARGB8888)),
          renderer_(std::make_unique<engine::Renderer>(SDL_CreateSoftwareRenderer(surface_)))
    {
        renderer_->setGeometry(engine::ViewGeometry({20.0f, 10.0f}, 20, 10));
    }
    ~OwnFrame()
    {
        renderer_.reset();
        SDL_FreeSurface(surface_);
    }
    OwnFrame(const OwnFrame&) = delete;
    OwnFrame& operator=(const OwnFrame&) = delete;

    // Draws the frame showing game time `time`, of the screen `screen`.
    std::vector<Uint32> draw(const engine::Texture* picture, double time, const void* screen = nullptr)
    {
        engine::DrawList list;
        list.time = time;
        list.screen = screen;
        if (picture) {
            engine::DrawCommand command;
            command.texture = picture;
            command.textureRect = engine::Rect(0.0f, 0.0f, 20.0f, 10.0f);
            command.size = engine::Size(20.0f, 10.0f);
            command.color = engine::Color4B(255, 255, 255, 255);
            list.commands.push_back(command);
        }
        return finish(list);
    }

    // The frame showing game time `time`: a red fill under the picture, which hides it while it draws.
    std::vector<Uint32> drawOverRed(const engine::Texture* picture, double time)
    {
        engine::DrawList list;
        list.time = time;
        engine::DrawCommand red;
        red.kind = engine::DrawCommand::Kind::ColorQuad;
        red.size = engine::Size(20.0f, 10.0f);
        red.color = engine::Color4B(255, 0, 0, 255);
        list.commands.push_back(red);
        engine::DrawCommand command = red;
        command.kind = engine::DrawCommand::Kind::TexturedQuad;
        command.texture = picture;
        command.textureRect = engine::Rect(0.0f, 0.0f, static_cast<float>(picture->pixelsWide()),
                                           static_cast<float>(picture->pixelsHigh()));
        command.color = engine::Color4B(255, 255, 255, 255);
        list.commands.push_back(command);
        return finish(list);
    }

    std::vector<Uint32> finish(const engine::DrawList& list)
    {
        renderer_->draw(list);
        const auto* pixels = static_cast<const Uint32*>(surface_->pixels);
        return {pixels, pixels + surface_->w * surface_->h};
    }
    std::size_t copies() const { return renderer_->uploadedPictures().size(); }

private:
    SDL_Surface* surface_;
    std::unique_ptr<engine::Renderer> renderer_;
};

// A renderer lets a copy go once its picture has been off screen for half a second of game time,
// and draws the same when the picture comes back; frames replayed from earlier release nothing;
// a picture that dies takes its copy with it.
TEST(SdlTexture, ACopyOffScreenForHalfASecondIsLetGoAndComesBackTheSame)
{
    FixturePictures pictures;
    constexpr double kFrame = 1.0 / 60.0;
    for (const char* name : {"halves.png", "photo.jpg"}) {
        SCOPED_TRACE(name);
        RefPtr<SdlTexture> texture = fromFile(pictures.context(), name, SdlTexture::FirstDraw::Later);
        ASSERT_TRUE(texture);
        OwnFrame frame;
        const std::vector<Uint32> shown = frame.draw(texture.get(), 10.0);
        EXPECT_EQ(frame.copies(), 1u);
        frame.draw(nullptr, 2.0);
        for (double time = 10.0 + kFrame; time < 10.5 - kFrame / 2; time += kFrame) {
            frame.draw(nullptr, time);
        }
        EXPECT_EQ(frame.copies(), 1u);
        frame.draw(nullptr, 10.5);
        EXPECT_EQ(frame.copies(), 0u);
        EXPECT_EQ(frame.draw(texture.get(), 11.0), shown);
        EXPECT_EQ(frame.copies(), 1u);
        texture.reset();
        EXPECT_EQ(frame.copies(), 0u);
    }
}

// A new screen lets the last screen's copies go before its first frame makes its own, and drops
// the copies being made ahead for pictures that frame does not draw (a pad the screen may show
// later); such a picture is made when first drawn, the same as ever. A picture both screens show
// keeps its copy.
TEST(SdlTexture, ANewScreenLetsGoOfTheLastScreensCopiesAndOfCopiesMadeAheadForNothing)
{
    FixturePictures pictures;
    const int home = 0;
    const int game = 0;
    RefPtr<SdlTexture> left = fromFile(pictures.context(), "halves.png", SdlTexture::FirstDraw::Later);
    RefPtr<SdlTexture> later = fromFile(pictures.context(), "photo.jpg", SdlTexture::FirstDraw::Later);
    ASSERT_TRUE(left && later);
    OwnFrame frame;
    const std::vector<Uint32> laterShown = OwnFrame().draw(later.get(), 1.0);
    frame.draw(left.get(), 10.0, &home);
    frame.draw(left.get(), 10.1, &home);
    EXPECT_EQ(frame.copies(), 1u) << "the same screen keeps its copies";

    later->prepareCopy();
    frame.draw(nullptr, 10.2, &game);
    EXPECT_EQ(frame.copies(), 0u) << "not half a second later";
    EXPECT_EQ(frame.draw(later.get(), 10.3, &game), laterShown);

    frame.draw(later.get(), 10.4, &home);
    EXPECT_EQ(frame.copies(), 1u) << "a picture both screens show";
}

// A fresh engine whose decode jobs run in place, so a copy asked for is ready in the same frame.
class JobsInPlace {
public:
    JobsInPlace() { context_.decodeWorkers().setThreadCount(0); }
    engine::EngineContext& context() { return context_; }

private:
    engine::EngineContext context_{engine::Size(800.0f, 1280.0f)};
};

// A photograph in a folder of its own, whose file the test replaces as a package upgrade would.
class ChangingPhoto {
public:
    explicit ChangingPhoto(engine::FileSystem& files)
        : files_(files), folder_(std::filesystem::temp_directory_path() / ("tidepool-changing-" + std::to_string(getpid())))
    {
        std::filesystem::create_directories(folder_);
        put(original());
        files_.reset();
        files_.setResourceRoot(folder_.string());
    }
    ~ChangingPhoto()
    {
        files_.reset();
        std::filesystem::remove_all(folder_);
    }
    ChangingPhoto(const ChangingPhoto&) = delete;
    ChangingPhoto& operator=(const ChangingPhoto&) = delete;

    static std::filesystem::path original() { return std::filesystem::path(platformtest::fixtureRoot()) / "pictures/photo.jpg"; }
    void put(const std::filesystem::path& from) const
    {
        std::filesystem::copy_file(from, folder_ / "photo.jpg", std::filesystem::copy_options::overwrite_existing);
    }
    void remove() const { std::filesystem::remove(folder_ / "photo.jpg"); }

private:
    engine::FileSystem& files_;
    std::filesystem::path folder_;
};

std::filesystem::path reliabilityFixture(const char* name)
{
    return std::filesystem::path(TIDEPOOL_SOURCE_DIR) / "tests/fixtures/reliability" / name;
}

struct ChangedFile {
    const char* name;
    // What takes the photograph's place under the running game; empty: the file goes away.
    const char* replacement;
    const char* logged;
};

// A photograph's file changes while the game runs, after its copy was let go: the picture read
// again is refused by the same checks as a first reading (size cap, decode budget), and a JPEG
// cut short, corrupt or without rows by the row-by-row reader, each with one log line; meanwhile it hides nothing under it, from the very frame it fails; it is tried again at
// most once a second of game time, and once the file is back it draws as before.
TEST(SdlTexture, APictureReadAgainKeepsEveryCheckAndComesBackWithItsFile)
{
    const ChangedFile cases[] = {
        {"a 30000 px JPEG", "wide_30000_picture.jpg", "larger than 8192 pixels a side"},
        {"an honest 8192 x 8192 PNG", "honest_8192_picture.png", "one file may take"},
        {"garbage", "form_feed_line.txt", "not a PNG or JPEG picture"},
        {"a JPEG cut short in its scan", "cut_short_scan_picture.jpg", "Premature end of JPEG file"},
        {"a JPEG with a marker inside its scan", "marker_in_scan_picture.jpg", "Corrupt JPEG data"},
        {"a JPEG declaring no rows", "no_rows_picture.jpg", "it declares no pixels"},
        {"no file", "", "not found"},
    };
    JobsInPlace inPlace;
    constexpr Uint32 kRed = 0xffff0000;
    for (const ChangedFile& change : cases) {
        SCOPED_TRACE(change.name);
        ChangingPhoto photo(inPlace.context().files());
        RefPtr<SdlTexture> texture = fromFile(inPlace.context(), "photo.jpg", SdlTexture::FirstDraw::Later);
        ASSERT_TRUE(texture);
        OwnFrame frame;
        const std::vector<Uint32> shown = frame.drawOverRed(texture.get(), 10.0);
        ASSERT_NE(shown[0], kRed);
        frame.draw(nullptr, 11.0);
        ASSERT_EQ(frame.copies(), 0u);

        if (*change.replacement) {
            photo.put(reliabilityFixture(change.replacement));
        } else {
            photo.remove();
        }
        platformtest::LogCapture log;
        const std::size_t held = inPlace.context().budget().heldBytes();
        EXPECT_EQ(frame.drawOverRed(texture.get(), 12.0), std::vector<Uint32>(200, kRed));
        EXPECT_FALSE(texture->isOpaque());
        EXPECT_LE(inPlace.context().budget().heldBytes(), held);
        photo.put(ChangingPhoto::original());
        EXPECT_EQ(frame.drawOverRed(texture.get(), 12.5), std::vector<Uint32>(200, kRed));
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find("photo.jpg"), std::string::npos);
        EXPECT_NE(log.lines[0].find(change.logged), std::string::npos) << log.lines[0];
        EXPECT_EQ(frame.drawOverRed(texture.get(), 13.0), shown);
        EXPECT_TRUE(texture->isOpaque());
    }
}

// Another good picture in the file's place is read as the new file and drawn where the old one was.
TEST(SdlTexture, AFileChangedToAnotherPictureIsDrawnAsTheNewPicture)
{
    JobsInPlace inPlace;
    ChangingPhoto photo(inPlace.context().files());
    RefPtr<SdlTexture> texture = fromFile(inPlace.context(), "photo.jpg", SdlTexture::FirstDraw::Later);
    ASSERT_TRUE(texture);
    OwnFrame frame;
    frame.drawOverRed(texture.get(), 10.0);
    frame.draw(nullptr, 11.0);
    photo.put(std::filesystem::path(platformtest::fixtureRoot()) / "pictures/halves.png");  // red left, blue right
    const std::vector<Uint32> drawn = frame.drawOverRed(texture.get(), 12.0);
    ASSERT_EQ(drawn.size(), 200u);
    EXPECT_EQ(drawn[0] & 0xffffff, 0xff0000u);
    EXPECT_EQ(drawn[19] & 0xffffff, 0x0000ffu);
}

}  // namespace
