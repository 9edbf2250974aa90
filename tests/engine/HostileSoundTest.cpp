// Sound files whose headers lie, through the real SDL_mixer on SDL's silent "dummy" device.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "PlatformTestSupport.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/DecodeBudget.h"
#include "engine/platform/EngineContext.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/WavHeader.h"
#include "support/HostileFiles.h"

using engine::AudioEngine;
using platformtest::LogCapture;
using support::WavSpec;

namespace {

class HostileSound : public ::testing::Test {
protected:
    void SetUp() override
    {
        char folder[] = "/tmp/tidepool-sounds-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        root_ = folder;
        context_.files().setResourceRoot(root_.string());
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    void TearDown() override
    {
        context_.reset();
        std::filesystem::remove_all(root_);
    }

    void write(const std::string& name, const support::Bytes& bytes) const
    {
        std::ofstream(root_ / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    // A fresh mixer, as a fresh launch has: nothing of an earlier case is cached.
    void openMixer()
    {
        audio->end();
        ASSERT_TRUE(audio->useMixerBackend());
    }

    engine::EngineContext context_{engine::Size(800.0f, 1280.0f)};
    AudioEngine* audio = &context_.audio();
    std::filesystem::path root_;
};

// The same bytes as an effect and as music: the game's music is home.wav and game.mp3, and a WAV
// named .mp3 is still read as the WAV it is.
TEST_F(HostileSound, IsRefusedBeforeTheMixerWithOneLineAsEffectOrMusic)
{
    for (const support::NamedBytes& sound : support::hostileSounds()) {
        SCOPED_TRACE(sound.name);
        write("hostile.wav", sound.bytes);
        write("hostile.mp3", sound.bytes);
        openMixer();
        LogCapture log;
        EXPECT_EQ(audio->playEffect("hostile.wav", false, 1.0f, 0.0f, 1.0f), 0u);
        EXPECT_EQ(audio->playEffect("hostile.wav", false, 1.0f, 0.0f, 1.0f), 0u);
        audio->preloadBackgroundMusic("hostile.mp3");
        audio->playBackgroundMusic("hostile.mp3", true);
        audio->playBackgroundMusic("hostile.wav", true);
        ASSERT_EQ(log.lines.size(), 3u);
        EXPECT_NE(log.lines[0].find("hostile.wav"), std::string::npos) << log.lines[0];
        EXPECT_NE(log.lines[1].find("hostile.mp3"), std::string::npos) << log.lines[1];
    }
}

WavSpec silent(unsigned format, unsigned bits, unsigned blockAlign, support::Bytes extension)
{
    WavSpec spec;
    spec.format = format;
    spec.channels = 1;
    spec.bits = bits;
    spec.blockAlign = blockAlign;
    spec.extension = std::move(extension);
    spec.dataBytes = blockAlign * 8;
    return spec;
}

// What the game's sounds may be re-encoded as plays as an effect and as music, without a word.
TEST_F(HostileSound, EveryAcceptedFormatPlaysAsEffectAndMusic)
{
    struct Case {
        const char* what;
        WavSpec spec;
    };
    const std::vector<Case> cases = {
        {"PCM", silent(engine::WavHeader::kPcm, 16, 2, {})},
        {"float", silent(engine::WavHeader::kIeeeFloat, 32, 4, {})},
        {"IMA ADPCM", silent(engine::WavHeader::kImaAdpcm, 4, 256, support::imaExtension(505))},
        {"MS ADPCM", silent(engine::WavHeader::kMsAdpcm, 4, 256, support::msAdpcmExtension(500))},
        {"extensible PCM",
         silent(engine::WavHeader::kExtensible, 16, 2, support::extensibleExtension(engine::WavHeader::kPcm, 16))},
        {"extensible IMA ADPCM",
         silent(engine::WavHeader::kExtensible, 4, 256, support::extensibleExtension(engine::WavHeader::kImaAdpcm, 505))},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.what);
        write("fine.wav", support::wav(entry.spec));
        openMixer();
        LogCapture log;
        EXPECT_NE(audio->playEffect("fine.wav", false, 1.0f, 0.0f, 1.0f), 0u);
        audio->playBackgroundMusic("fine.wav", true);
        audio->stopBackgroundMusic();
        EXPECT_TRUE(log.lines.empty()) << log.lines.front();
    }
}

// A WAV at a low rate grows many times over when converted to the device's rate; what it would
// take is checked against the budget before SDL_mixer converts it.
TEST_F(HostileSound, AnEffectPastTheBudgetIsRefusedBeforeItIsConverted)
{
    WavSpec slow;
    slow.rate = 8000;
    slow.dataBytes = 8000 * 2 * 4;
    write("slow.wav", support::wav(slow));
    context_.budget().setLimits({512 * 1024, 256u * 1024u * 1024u});
    openMixer();
    LogCapture log;
    EXPECT_EQ(audio->playEffect("slow.wav", false, 1.0f, 0.0f, 1.0f), 0u);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("one file may take"), std::string::npos) << log.lines[0];
    EXPECT_EQ(context_.budget().heldBytes(), 0u);
}

}  // namespace
