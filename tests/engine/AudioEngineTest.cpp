/*
 * Checks the audio engine on both of its backends. The recording backend turns calls into lines of
 * text with their times, which the tests compare word for word under a clock they set by hand. The
 * mixer backend plays real files through SDL and records no lines, so those checks rest on the
 * log, the effect ids and whether the device is paused. Both fixtures share one engine context per
 * test; the derived one also opens the mixer.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

#include "PlatformTestSupport.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/EngineContext.h"
#include "engine/platform/FileSystem.h"

using engine::AudioEngine;
using platformtest::LogCapture;

namespace {

class AudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine::FileSystem* files = &context.files();
        files->setResourceRoot(platformtest::fixtureRoot());
        files->addSearchPath("sounds");
        // The engine asks this for the time, so a test moves the clock by assigning `now`. The
        // lambda reads the fixture, so the engine must drop it before the fixture is destroyed.
        audio->setClock([this] { return now; });
    }
    // The director's clock comes back with the fresh engine.
    void TearDown() override { context.reset(); }

    std::vector<std::string> lines() const { return audio->recordedCalls(); }

    // Declared before `audio`, which is initialised from it: members are built in the order of
    // declaration.
    engine::EngineContext context{engine::Size(800.0f, 1280.0f)};
    AudioEngine* audio = &context.audio();
    double now = 0.0;
};

TEST_F(AudioEngineTest, EveryCallIsRecordedWithItsTime)
{
    // Times and volumes are written with two decimals. A music line says loop or once, while an
    // effect line leaves out the loop flag and the three numbers after it.
    const struct {
        std::function<void(AudioEngine*)> call;
        const char* line;
    } calls[] = {
        {[](AudioEngine* a) { a->playEffect("error.wav", false, 1.0f, 0.0f, 1.0f); }, "0.50 effect error.wav"},
        {[](AudioEngine* a) { a->playBackgroundMusic("game.mp3", true); }, "0.50 music game.mp3 loop"},
        {[](AudioEngine* a) { a->playBackgroundMusic("home.wav", false); }, "0.50 music home.wav once"},
        {[](AudioEngine* a) { a->pauseBackgroundMusic(); }, "0.50 pauseMusic"},
        {[](AudioEngine* a) { a->resumeBackgroundMusic(); }, "0.50 resumeMusic"},
        {[](AudioEngine* a) { a->stopBackgroundMusic(); }, "0.50 stopMusic"},
        {[](AudioEngine* a) { a->stopAllEffects(); }, "0.50 stopEffects"},
        {[](AudioEngine* a) { a->setEffectsVolume(0.25f); }, "0.50 volume effects 0.25"},
        {[](AudioEngine* a) { a->setBackgroundMusicVolume(0.5f); }, "0.50 volume music 0.50"},
        {[](AudioEngine* a) { a->preloadEffect("win.wav"); }, "0.50 preload win.wav"},
        {[](AudioEngine* a) { a->preloadBackgroundMusic("game.mp3"); }, "0.50 preload game.mp3"},
    };
    now = 0.5;
    for (const auto& entry : calls) {
        audio->clearRecordedCalls();
        entry.call(audio);
        EXPECT_EQ(lines(), std::vector<std::string>{entry.line});
    }
}

TEST_F(AudioEngineTest, TimesFollowTheClock)
{
    audio->playEffect("a.wav", false, 1.0f, 0.0f, 1.0f);
    now = 2.25;
    audio->playEffect("b.wav", false, 1.0f, 0.0f, 1.0f);
    EXPECT_EQ(lines(), (std::vector<std::string>{"0.00 effect a.wav", "2.25 effect b.wav"}));
}

TEST_F(AudioEngineTest, EffectIdsAreDistinctAndNonZero)
{
    const unsigned first = audio->playEffect("a.wav", false, 1.0f, 0.0f, 1.0f);
    const unsigned second = audio->playEffect("a.wav", false, 1.0f, 0.0f, 1.0f);
    // 0 is the answer for a sound that could not be played, as the mixer tests expect.
    EXPECT_NE(first, 0u);
    EXPECT_NE(first, second);
}

TEST_F(AudioEngineTest, VolumesAreClampedAndRemembered)
{
    audio->setBackgroundMusicVolume(1.5f);
    audio->setEffectsVolume(-2.0f);
    EXPECT_EQ(audio->getBackgroundMusicVolume(), 1.0f);
    EXPECT_EQ(audio->getEffectsVolume(), 0.0f);
    // The lines hold the clamped values, not those asked for: 1.5 is recorded as 1.00 and -2 as
    // 0.00.
    EXPECT_EQ(lines(), (std::vector<std::string>{"0.00 volume music 1.00", "0.00 volume effects 0.00"}));
}

TEST_F(AudioEngineTest, TheLogFileGetsEachLineAsItHappens)
{
    const std::string path =
        (std::filesystem::temp_directory_path() / ("audio-log-" + std::to_string(::getpid()) + ".txt")).string();
    audio->useRecordingBackend(path);
    now = 1.0;
    audio->playBackgroundMusic("game.mp3", true);
    {
        // Read while the engine is still recording, so the line must have reached the file during
        // the call and not be waiting in a buffer.
        std::ifstream file(path);
        std::string line;
        ASSERT_TRUE(std::getline(file, line));
        EXPECT_EQ(line, "1.00 music game.mp3 loop");
    }
    audio->stopBackgroundMusic();
    std::ifstream file(path);
    const std::string all(std::istreambuf_iterator<char>(file), {});
    EXPECT_EQ(all, "1.00 music game.mp3 loop\n1.00 stopMusic\n");
    std::filesystem::remove(path);
}

TEST_F(AudioEngineTest, NoAudioDeviceFallsBackToRecordingWithALogLine)
{
    const char* previous = std::getenv("SDL_AUDIODRIVER");
    // Copied, because setenv may overwrite the text getenv points to; after that `previous` just
    // tells whether the variable was set.
    const std::string saved = previous ? previous : "";
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    LogCapture log;
    EXPECT_FALSE(audio->useMixerBackend());
    // Put back right after the attempt, and removed if it was not set before: an empty value would
    // still be a set variable.
    previous ? ::setenv("SDL_AUDIODRIVER", saved.c_str(), 1) : ::unsetenv("SDL_AUDIODRIVER");
    EXPECT_TRUE(audio->isRecording());
    EXPECT_TRUE(log.contains("AudioEngine: no audio device"));
    audio->playEffect("error.wav", false, 1.0f, 0.0f, 1.0f);
    EXPECT_EQ(lines(), std::vector<std::string>{"0.00 effect error.wav"});
}

// The real mixer on SDL's silent "dummy" device: real decoding, nothing audible.
class MixerBackendTest : public AudioEngineTest {
protected:
    void SetUp() override
    {
        AudioEngineTest::SetUp();
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The driver name has to be set before the device is opened here. A fatal failure in SetUp
        // makes GoogleTest skip the test body, so no mixer test runs on the recording backend.
        ASSERT_TRUE(audio->useMixerBackend());
    }
};

// The music calls give no result to check, so the empty log is what shows that their files were
// found and decoded.
TEST_F(MixerBackendTest, PlaysWavAndMp3FromTheSearchPaths)
{
    LogCapture log;
    audio->preloadEffect("tone.wav");
    EXPECT_NE(audio->playEffect("tone.wav", false, 1.0f, -0.5f, 0.8f), 0u);
    EXPECT_NE(audio->playEffect("tone.mp3", true, 1.0f, 0.5f, 1.0f), 0u);
    audio->stopAllEffects();
    audio->preloadBackgroundMusic("tone.mp3");
    audio->playBackgroundMusic("tone.mp3", true);
    audio->pauseBackgroundMusic();
    audio->resumeBackgroundMusic();
    audio->playBackgroundMusic("tone.wav", false);
    // IMA ADPCM, as home.wav ships: the effects' reader decodes it, the music is decoded first.
    EXPECT_NE(audio->playEffect("tone_ima.wav", false, 1.0f, 0.0f, 1.0f), 0u);
    audio->playBackgroundMusic("tone_ima.wav", true);
    audio->stopBackgroundMusic();
    EXPECT_TRUE(log.lines.empty());
    EXPECT_FALSE(audio->isRecording());
    EXPECT_TRUE(audio->recordedCalls().empty());
}

TEST_F(MixerBackendTest, MissingOrBrokenSoundsLogOnceAndStaySilent)
{
    for (const char* name : {"nowhere.wav", "broken.wav"}) {
        // A new capture for each name, so the count starts afresh: four requests give two lines.
        LogCapture log;
        EXPECT_EQ(audio->playEffect(name, false, 1.0f, 0.0f, 1.0f), 0u);
        EXPECT_EQ(audio->playEffect(name, false, 1.0f, 0.0f, 1.0f), 0u);
        audio->playBackgroundMusic(name, true);
        audio->playBackgroundMusic(name, true);
        // One line for the effect and one for the music, however often they are asked for.
        EXPECT_EQ(log.lines.size(), 2u) << name;
        EXPECT_TRUE(log.contains(name));
    }
}

// Backgrounded, SDL's audio thread mixes nothing while nothing sounds; what the game still plays
// is heard, and the device pauses again once it has ended.
TEST_F(MixerBackendTest, BackgroundedTheDevicePausesWhileNothingSounds)
{
    audio->playBackgroundMusic("tone.mp3", true);
    audio->setBackgrounded(true);
    EXPECT_FALSE(audio->isDevicePaused()) << "music still sounds";
    audio->pauseBackgroundMusic();
    // This call makes the check. Paused music counts as silence, but an effect that is still
    // playing does not.
    audio->pauseIfSilent();
    EXPECT_TRUE(audio->isDevicePaused());

    // Starting an effect wakes the paused device at once, with no further call.
    EXPECT_NE(audio->playEffect("tone.wav", false, 1.0f, 0.0f, 1.0f), 0u);
    EXPECT_FALSE(audio->isDevicePaused());
    audio->pauseIfSilent();
    EXPECT_FALSE(audio->isDevicePaused()) << "the effect still sounds";
    audio->stopAllEffects();
    audio->pauseIfSilent();
    EXPECT_TRUE(audio->isDevicePaused());

    audio->setBackgrounded(false);
    EXPECT_FALSE(audio->isDevicePaused());
    audio->pauseIfSilent();
    EXPECT_FALSE(audio->isDevicePaused()) << "in the foreground the device runs";
}

// Built on the plain fixture, because MixerBackendTest would open the mixer in SetUp, before the
// test could send the app to the background.
TEST_F(AudioEngineTest, AMixerOpenedWhileBackgroundedStartsPaused)
{
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    audio->setBackgrounded(true);
    ASSERT_TRUE(audio->useMixerBackend());
    audio->pauseIfSilent();
    EXPECT_TRUE(audio->isDevicePaused()) << "the app was away before the device opened";
    audio->setBackgrounded(false);
    EXPECT_FALSE(audio->isDevicePaused());
}

}  // namespace
