#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include "PlatformTestSupport.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/DecodeWorkers.h"
#include "engine/platform/EngineContext.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/TextureCache.h"

using engine::DecodeWorkers;
using engine::TextureCache;
using platformtest::LogCapture;

namespace {

// How jobs run: in place, on worker threads, or without threads in the frame loop's idle time.
struct Mode {
    unsigned threads;
    bool idleJobs;
};

// Serial (no threads), threaded and idle-time decoding must give the same caches and the same log
// lines.
class DecodeWorkersTest : public ::testing::TestWithParam<Mode> {
protected:
    void SetUp() override
    {
        workers->setThreadCount(GetParam().threads);
        workers->setIdleJobs(GetParam().idleJobs);
        engine::FileSystem* files = &context.files();
        files->setResourceRoot(platformtest::fixtureRoot());
        files->addSearchPath("pictures");
        files->addSearchPath("sounds");
    }
    void TearDown() override
    {
        while (workers->runIdleJob()) {
        }
        context.reset();
    }

    bool threaded() const { return GetParam().threads > 0; }
    bool runsAhead() const { return threaded() || GetParam().idleJobs; }

    engine::EngineContext context{engine::Size(800.0f, 1280.0f)};
    DecodeWorkers* workers = &context.decodeWorkers();
    TextureCache* cache = &context.textures();
};

// Half the results are asked for before anything else runs them: in idle time they are made then.
TEST_P(DecodeWorkersTest, EveryJobGivesItsResult)
{
    std::vector<std::future<int>> results;
    for (int job = 0; job < 20; ++job) {
        results.push_back(workers->submit<int>([job] { return job * job; }));
    }
    for (int job = 0; job < 20; job += 2) {
        EXPECT_EQ(results[static_cast<std::size_t>(job)].get(), job * job);
    }
    while (workers->runIdleJob()) {
    }
    for (int job = 1; job < 20; job += 2) {
        EXPECT_EQ(results[static_cast<std::size_t>(job)].get(), job * job);
    }
    EXPECT_EQ(workers->isThreaded(), threaded());
    EXPECT_EQ(workers->runsAhead(), runsAhead());
}

TEST(DecodeWorkers, WithoutThreadsAJobRunsInPlace)
{
    DecodeWorkers pool;
    DecodeWorkers* workers = &pool;
    workers->setThreadCount(0);
    std::future<int> result = workers->submit<int>([] { return 7; });
    EXPECT_EQ(result.wait_for(std::chrono::seconds(0)), std::future_status::ready);
    EXPECT_FALSE(workers->runIdleJob());
}

// Each idle moment runs the oldest job still waiting, once, whether or not its result was taken.
TEST(DecodeWorkers, IdleJobsRunOneAtATimeInTheOrderGiven)
{
    DecodeWorkers pool;
    DecodeWorkers* workers = &pool;
    workers->setThreadCount(0);
    workers->setIdleJobs(true);
    std::vector<int> ran;
    std::vector<std::future<int>> results;
    for (int job = 0; job < 3; ++job) {
        results.push_back(workers->submit<int>([job, &ran] {
            ran.push_back(job);
            return job;
        }));
    }
    EXPECT_TRUE(ran.empty());
    EXPECT_TRUE(workers->runIdleJob());
    EXPECT_EQ(ran, std::vector<int>{0});
    EXPECT_EQ(results[2].get(), 2);
    EXPECT_EQ(ran, (std::vector<int>{0, 2}));
    while (workers->runIdleJob()) {
    }
    EXPECT_EQ(ran, (std::vector<int>{0, 2, 1}));
    EXPECT_EQ(results[0].get(), 0);
    EXPECT_EQ(results[1].get(), 1);
    EXPECT_EQ(ran.size(), 3u);

    workers->setIdleJobs(false);
    std::future<int> inPlace = workers->submit<int>([] { return 7; });
    EXPECT_EQ(inPlace.wait_for(std::chrono::seconds(0)), std::future_status::ready);
}

TEST_P(DecodeWorkersTest, PrefetchedPicturesEnterTheCacheOnlyWhenAskedFor)
{
    cache->prefetchImages({"halves.png", "photo.jpg", "halves.png"});
    EXPECT_EQ(cache->count(), 0u);
    EXPECT_FALSE(cache->getTextureForKey("halves.png"));
    EXPECT_EQ(cache->prefetchCount(), runsAhead() ? 2u : 0u);

    engine::RefPtr<engine::Texture> halves = cache->addImage("halves.png");
    ASSERT_TRUE(halves);
    EXPECT_EQ(halves->getContentSize(), engine::Size(20, 10));
    EXPECT_EQ(cache->count(), 1u);
    EXPECT_EQ(cache->addImage("photo.jpg")->getContentSize(), engine::Size(12, 6));
    EXPECT_EQ(cache->prefetchCount(), 0u);
}

TEST_P(DecodeWorkersTest, AMissingOrBrokenPrefetchedPictureSaysSoOnceWhenAskedFor)
{
    for (const char* name : {"nowhere.png", "broken.png"}) {
        LogCapture log;
        cache->prefetchImages({name});
        EXPECT_TRUE(log.lines.empty()) << name;
        EXPECT_FALSE(cache->addImage(name)) << name;
        ASSERT_EQ(log.lines.size(), 1u) << name;
        EXPECT_NE(log.lines[0].find(name), std::string::npos) << log.lines[0];
        // Known broken, it is not decoded again, nor named again.
        cache->prefetchImages({name});
        EXPECT_EQ(cache->prefetchCount(), 0u) << name;
        EXPECT_FALSE(cache->addImage(name)) << name;
        EXPECT_EQ(log.lines.size(), 1u) << name;
    }
}

TEST_P(DecodeWorkersTest, RemovingDropsPicturesStillBeingPrefetched)
{
    cache->prefetchImages({"halves.png", "photo.jpg"});
    cache->removeTextureForKey("photo.jpg");
    EXPECT_EQ(cache->prefetchCount(), runsAhead() ? 1u : 0u);
    cache->removeAllTextures();
    EXPECT_EQ(cache->prefetchCount(), 0u);
    EXPECT_TRUE(cache->addImage("photo.jpg"));
}

// A picture prefetched under one search order and asked for under another comes from the new file.
TEST_P(DecodeWorkersTest, APrefetchedNameThatNowLeadsElsewhereIsLoadedAgain)
{
    // One folder a process: the serial and threaded runs of this test may run at once.
    const std::filesystem::path root =
        std::filesystem::path(testing::TempDir()) / ("prefetch-moves-" + std::to_string(::getpid()));
    const std::filesystem::path pictures = std::filesystem::path(platformtest::fixtureRoot()) / "pictures";
    std::filesystem::create_directories(root / "wide");
    std::filesystem::create_directories(root / "tall");
    std::filesystem::copy_file(pictures / "halves.png", root / "wide" / "pic.png",
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::copy_file(pictures / "tophalf.png", root / "tall" / "pic.png",
                               std::filesystem::copy_options::overwrite_existing);
    engine::FileSystem* files = &context.files();
    files->reset();
    files->setResourceRoot(root.string());
    files->addSearchPath("wide");
    cache->prefetchImages({"pic.png"});
    files->reset();
    files->setResourceRoot(root.string());
    files->addSearchPath("tall");
    EXPECT_EQ(cache->addImage("pic.png")->getContentSize(), engine::Size(10, 20));
    std::filesystem::remove_all(root);
}

// The real mixer on SDL's silent "dummy" device, so sounds really decode.
TEST_P(DecodeWorkersTest, PrefetchedSoundsPlayAndBrokenOnesLogOnceAsBefore)
{
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::AudioEngine* audio = &context.audio();
    ASSERT_TRUE(audio->useMixerBackend());
    LogCapture log;
    for (const char* name : {"tone.wav", "tone.mp3", "tone_ima.wav", "broken.wav", "nowhere.wav"}) {
        audio->prefetchEffect(name);
        audio->prefetchBackgroundMusic(name);
    }
    EXPECT_TRUE(log.lines.empty());
    audio->preloadEffect("tone.wav");
    EXPECT_NE(audio->playEffect("tone.wav", false, 1.0f, 0.0f, 1.0f), 0u);
    EXPECT_NE(audio->playEffect("tone.mp3", false, 1.0f, 0.0f, 1.0f), 0u);
    audio->preloadBackgroundMusic("tone.mp3");
    audio->playBackgroundMusic("tone.wav", false);
    // IMA ADPCM music, decoded to PCM on the worker.
    audio->playBackgroundMusic("tone_ima.wav", true);
    EXPECT_NE(audio->playEffect("tone_ima.wav", false, 1.0f, 0.0f, 1.0f), 0u);
    EXPECT_TRUE(log.lines.empty());
    for (const char* name : {"broken.wav", "nowhere.wav"}) {
        EXPECT_EQ(audio->playEffect(name, false, 1.0f, 0.0f, 1.0f), 0u);
        audio->preloadBackgroundMusic(name);
    }
    // One line for each broken or missing effect and music, as without prefetching.
    EXPECT_EQ(log.lines.size(), 4u);
    audio->end();
}

// An engine torn down with sounds still being prefetched waits for them and frees them.
TEST_P(DecodeWorkersTest, EndingTheMixerWithPrefetchesPendingIsClean)
{
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::AudioEngine* audio = &context.audio();
    ASSERT_TRUE(audio->useMixerBackend());
    audio->prefetchEffect("tone.wav");
    audio->prefetchBackgroundMusic("tone.mp3");
    audio->end();
    EXPECT_TRUE(audio->isRecording());
}

// A silent backend records a preload when it happens, never the prefetch before it.
TEST_P(DecodeWorkersTest, TheRecordingBackendRecordsNoPrefetch)
{
    engine::AudioEngine* audio = &context.audio();
    audio->useRecordingBackend();
    audio->setClock([] { return 0.5; });
    audio->prefetchEffect("tone.wav");
    audio->prefetchBackgroundMusic("tone.mp3");
    EXPECT_TRUE(audio->recordedCalls().empty());
    audio->preloadEffect("tone.wav");
    EXPECT_EQ(audio->recordedCalls(), std::vector<std::string>{"0.50 preload tone.wav"});
}

INSTANTIATE_TEST_SUITE_P(Serial, DecodeWorkersTest, ::testing::Values(Mode{0, false}));
INSTANTIATE_TEST_SUITE_P(Threaded, DecodeWorkersTest, ::testing::Values(Mode{2, false}));
INSTANTIATE_TEST_SUITE_P(IdleTime, DecodeWorkersTest, ::testing::Values(Mode{0, true}));

}  // namespace
