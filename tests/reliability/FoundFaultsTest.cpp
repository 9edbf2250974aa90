// Inputs the fuzzers found, kept as small fixtures: each one once crashed, hung or leaked.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/platform/AudioEngine.h"
#include "engine/platform/EngineContext.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/SdlView.h"
#include "engine/platform/TextureCache.h"
#include "engine/scene/DrawList.h"
#include "engine/scene/ParticleEmitter.h"
#include "app/GameProcess.h"
#include "support/EngineHarness.h"

namespace {

const std::filesystem::path kFixtures = std::filesystem::path(TIDEPOOL_SOURCE_DIR) / "tests/fixtures/reliability";

std::vector<unsigned char> fixtureBytes(const std::string& name)
{
    std::ifstream file(kFixtures / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

class FoundFault : public support::EngineHarness {
protected:
    long logLinesNaming(const std::string& name) const
    {
        return std::count_if(logLines().begin(), logLines().end(),
                             [&](const std::string& line) { return line.find(name) != std::string::npos; });
    }
};

class FoundPicture : public FoundFault, public ::testing::WithParamInterface<const char*> {};

// svg_header_picture: a PNG behind "<svg" went to SDL_image's SVG reader, which leaked.
// endless_chunk_picture: a PNG cut inside a chunk kept libpng reading past the end for ever.
TEST_P(FoundPicture, IsRefusedWithOneLogLine)
{
    const std::string name = GetParam();
    EXPECT_EQ(context().textures().addImageFromData(name, fixtureBytes(name)), nullptr);
    EXPECT_EQ(logLinesNaming(name), 1);
}

INSTANTIATE_TEST_SUITE_P(Fuzzed, FoundPicture,
                         ::testing::Values("svg_header_picture.png", "endless_chunk_picture.png"));

// Blend factors of -1 and 1e20 were cast to 32-bit enums unchecked (undefined behaviour).
TEST_F(FoundFault, OutOfRangeBlendFactorsKeepTheDefaultBlend)
{
    context().files().setResourceRoot(kFixtures.string());
    engine::RefPtr<engine::ParticleEmitter> emitter = engine::ParticleEmitter::create(&context().particles(), "out_of_range_blend.plist");
    ASSERT_NE(emitter, nullptr);
    EXPECT_EQ(emitter->getConfig().blend, engine::BlendFunc::alphaBlend());
    EXPECT_EQ(emitter->getConfig().maxParticles, 20);
}

// huge_size_particles: a home effect whose particles grow to 8.2e25 points while they turn. Clipped
// in float, a corner came back at x -3.6e16 and cutting it into pieces never ended (a timeout in
// the particle_plist target; on GL, memory grew until bad_alloc). Now the size is held to what the
// game can show, with one line, and every frame is drawn.
TEST_F(FoundFault, HugeTurningParticlesAreHeldToTheLargestSizeAndDrawn)
{
    context().files().setResourceRoot(kFixtures.string());
    engine::RefPtr<engine::ParticleEmitter> emitter = engine::ParticleEmitter::create(&context().particles(), "huge_size_particles.plist");
    ASSERT_NE(emitter, nullptr);
    EXPECT_EQ(emitter->getConfig().finishSize, 8192.0f);
    EXPECT_EQ(logLinesNaming("huge_size_particles.plist"), 1);
    engine::RefPtr<engine::SdlView> headless = engine::SdlView::createHeadless(360, 640);
    ASSERT_TRUE(headless);
    engine::RefPtr<engine::Scene> scene = engine::Scene::create();
    scene->addChild(emitter);
    runScene(scene);
    engine::DrawList list;
    for (int frame = 0; frame < 120; ++frame) {
        stepFrames(1);
        list.clear();
        emitter->draw(list, engine::AffineTransform::identity().translated(180.0f, 320.0f));
        headless->present(list);
    }
    EXPECT_GT(emitter->getParticleCount(), 0u);
}

// IMA ADPCM music, through the real mixer on SDL's silent device. huge_data_chunk_music: a data
// chunk claiming 4 GB made SDL's WAV reader allocate that much for 82 bytes. far_out_rate_music:
// 16.7 million samples a second overflowed SDL_mixer's resampler set-up. Each is now refused
// with one line, and the game plays on without its music.
TEST_F(FoundFault, CompressedMusicWithLyingHeadersIsRefusedWithOneLogLine)
{
    context().files().setResourceRoot(kFixtures.string());
    engine::AudioEngine* audio = &context().audio();
    ASSERT_TRUE(audio->useMixerBackend());
    for (const char* name : {"huge_data_chunk_music.wav", "far_out_rate_music.wav"}) {
        audio->playBackgroundMusic(name, true);
        audio->playBackgroundMusic(name, true);
        EXPECT_EQ(logLinesNaming(name), 1) << name;
    }
    audio->end();
}

// A store file whose rows are out of key order passed quick_check; a value written to it then could
// not be read back, so progress was lost without a word.
TEST_F(FoundFault, StoreWithRowsOutOfOrderIsSetAsideAndKeepsNewValues)
{
    char folder[] = "/tmp/tidepool-found-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::filesystem::path store = std::filesystem::path(folder) / engine::KeyValueStore::kFileName;
    std::filesystem::copy_file(kFixtures / "out_of_order_store.sqlite", store);

    engine::KeyValueStore values;
    EXPECT_TRUE(values.open(folder));
    values.setIntegerForKey("presentStage", 7);
    EXPECT_EQ(values.getIntegerForKey("presentStage", 0), 7);
    EXPECT_TRUE(std::filesystem::exists(store.string() + ".corrupt-1"));
    EXPECT_EQ(logLinesNaming(".corrupt-1"), 1);
    values.close();
    std::filesystem::remove_all(folder);
}

// A WAV whose "data" ran to the end of its RIFF chunk, followed by a "smpl" chunk claiming 4 GB:
// SDL_mixer's music reader walks past the RIFF end and allocated what the chunk claimed.
TEST_F(FoundFault, ChunkPastTheRiffEndIsNotReadAsMusicOrEffect)
{
    context().files().setResourceRoot(kFixtures.string());
    engine::AudioEngine* audio = &context().audio();
    ASSERT_TRUE(audio->useMixerBackend());
    audio->preloadBackgroundMusic("chunk_after_riff_end.wav");
    audio->playBackgroundMusic("chunk_after_riff_end.wav", false);
    audio->stopBackgroundMusic();
    EXPECT_NE(audio->playEffect("chunk_after_riff_end.wav", false, 1.0f, 0.0f, 1.0f), 0u);
    audio->end();
    EXPECT_EQ(logLinesNaming("chunk_after_riff_end.wav"), 0);
}

// A float WAV with a second format chunk at 862 million samples a second: SDL_mixer's music reader
// takes the last format, the check had read the first, and SDL's resampler overflowed a calloc.
TEST_F(FoundFault, SecondFormatChunkIsRefusedWithOneLogLineAsMusicAndOneAsEffect)
{
    context().files().setResourceRoot(kFixtures.string());
    engine::AudioEngine* audio = &context().audio();
    ASSERT_TRUE(audio->useMixerBackend());
    audio->playBackgroundMusic("two_formats_music.wav", true);
    audio->playBackgroundMusic("two_formats_music.wav", true);
    EXPECT_EQ(audio->playEffect("two_formats_music.wav", false, 1.0f, 0.0f, 1.0f), 0u);
    audio->end();
    EXPECT_EQ(logLinesNaming("two_formats_music.wav"), 2);
    EXPECT_EQ(logLinesNaming("a second format chunk"), 2);
}

// A script line of form feeds was blank to the trimmer but wordless to the splitter: the parser
// read the first word of none.
TEST(FoundScript, LineOfFormFeedsIsBlank)
{
    char folder[] = "/tmp/tidepool-found-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string log = std::string(folder) + "/log";
    GameProcess game({"--headless", "--data-dir", std::string(folder) + "/data", "--script",
                    (kFixtures / "form_feed_line.txt").string()},
                   log);
    EXPECT_EQ(game.wait(), 0);
    std::filesystem::remove_all(folder);
}

}  // namespace
