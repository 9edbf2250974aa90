// Decoding is bounded by what the game ships: a picture is measured from its header, as its decoder
// would read it, before anything is decoded.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlatformTestSupport.h"
#include "engine/platform/DecodeBudget.h"
#include "engine/platform/EngineContext.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/SdlTexture.h"
#include "support/HostileFiles.h"

using engine::DecodeBudget;
using engine::RefPtr;
using engine::SdlTexture;

namespace {

// Fill bytes before the marker after the start of image are legal, and hid the frame from the old guard.
std::vector<unsigned char> withFillBytes(std::vector<unsigned char> bytes)
{
    bytes.insert(bytes.begin() + 2, {0xff, 0xff, 0xff});
    return bytes;
}

class DecodeBudgetTest : public ::testing::Test {
protected:
    static std::vector<unsigned char> fixture(const std::string& name)
    {
        engine::FileSystem files;
        files.setResourceRoot(platformtest::fixtureRoot());
        return files.getDataFromFile("pictures/" + name).value_or(std::vector<unsigned char>{});
    }

    // A fresh engine, and with it the shipped limits, per test.
    engine::EngineContext context{engine::Size(800.0f, 1280.0f)};
    DecodeBudget* budget = &context.budget();
};

TEST_F(DecodeBudgetTest, APictureThatDeclaresTooMuchIsRefusedBeforeDecoding)
{
    struct Case {
        support::Bytes bytes;
        const char* reason;
    };
    const std::vector<std::pair<std::string, Case>> cases = {
        {"PNG of 8192 x 8192", {support::pngDeclaring(8192, 8192), "one file may take"}},
        {"PNG of 4000 x 3000", {support::pngDeclaring(4000, 3000), "one file may take"}},
        {"PNG of 9000 x 10", {support::pngDeclaring(9000, 10), "8192 pixels a side"}},
        {"PNG of 2000 x 2000 over a few bytes", {support::pngDeclaring(2000, 2000), "too little image data"}},
        {"JPEG of 20000 x 20000 behind a fill byte", {support::jpegDeclaring(20000, 20000), "8192 pixels a side"}},
        {"JPEG of 5000 x 5000 behind a fill byte", {support::jpegDeclaring(5000, 5000), "one file may take"}},
        {"JPEG whose frame never comes", {{0xff, 0xd8, 0xff, 0xfe, 0x00, 0x04, 'h', 'i', 0xff, 0xd9}, "size cannot be read"}},
    };
    for (const auto& [what, entry] : cases) {
        std::string failure;
        EXPECT_EQ(SdlTexture::createFromEncoded(context.decodeSources(), "hostile", entry.bytes, failure), nullptr) << what;
        EXPECT_NE(failure.find(entry.reason), std::string::npos) << what << ": " << failure;
        EXPECT_EQ(budget->heldBytes(), 0u) << what;
    }
}

// The size is read as libjpeg reads it: 0xFF fill bytes before a marker, any start-of-frame marker,
// and segments before the frame, so what passes the guard is what the decoder makes.
TEST_F(DecodeBudgetTest, AJpegsSizeIsReadTheWayTheDecoderReadsIt)
{
    const std::vector<unsigned char> photo = fixture("photo.jpg");
    ASSERT_FALSE(photo.empty());
    const std::vector<unsigned char> filled = withFillBytes(photo);
    for (const std::vector<unsigned char>* bytes : {&photo, &filled}) {
        std::string failure;
        RefPtr<SdlTexture> texture = SdlTexture::createFromEncoded(context.decodeSources(), "photo.jpg", *bytes, failure);
        ASSERT_NE(texture, nullptr) << failure;
        EXPECT_EQ(budget->heldBytes(), static_cast<std::size_t>(texture->pixelsWide() * texture->pixelsHigh() * 4));
    }
    EXPECT_EQ(budget->heldBytes(), 0u);
}

// What is held counts against the total while it is kept; freed, it is given back.
TEST_F(DecodeBudgetTest, TheTotalCountsWhatIsHeld)
{
    const std::vector<unsigned char> halves = fixture("halves.png");
    std::string failure;
    RefPtr<SdlTexture> first = SdlTexture::createFromEncoded(context.decodeSources(), "first", halves, failure);
    ASSERT_NE(first, nullptr) << failure;
    const std::size_t one = budget->heldBytes();
    ASSERT_GT(one, 0u);
    budget->setLimits({DecodeBudget::kShippedLimits.perFile, one * 2});
    RefPtr<SdlTexture> second = SdlTexture::createFromEncoded(context.decodeSources(), "second", halves, failure);
    EXPECT_NE(second, nullptr) << failure;
    EXPECT_EQ(SdlTexture::createFromEncoded(context.decodeSources(), "third", halves, failure), nullptr);
    EXPECT_NE(failure.find("all decoded files may take"), std::string::npos) << failure;
    second = nullptr;
    EXPECT_NE(SdlTexture::createFromEncoded(context.decodeSources(), "third", halves, failure), nullptr) << failure;
}

}  // namespace
