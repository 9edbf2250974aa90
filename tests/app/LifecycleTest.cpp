#include "BinaryTest.h"

#include <algorithm>

namespace {

using Lifecycle = BinaryTest;

std::vector<std::string> callsOf(const std::vector<std::string>& logLines)
{
    std::vector<std::string> calls;
    for (const std::string& line : logLines) {
        calls.push_back(line.substr(line.find(' ') + 1));
    }
    return calls;
}

// In the background the frame loop stands still: no frame, no time, the music paused.
TEST_F(Lifecycle, BackgroundStopsFramesAndPausesMusicUntilForeground)
{
    GameProcess::Result result = runScript("frames 10\nbackground\nwait 2\ndump -\nforeground\nframes 1\ndump -\n",
                                           {"--audio-log", path("audio.log")});
    ASSERT_EQ(result.status, 0) << result.err;
    std::vector<JsonValue> dumps = dumpsIn(result.out);
    ASSERT_EQ(dumps.size(), 2u);
    EXPECT_EQ(dumps[0]["frame"].number(), 10);
    EXPECT_EQ(dumps[1]["frame"].number(), 11);

    std::vector<std::string> log = linesOf(readFile(path("audio.log")));
    std::vector<std::string> calls = callsOf(log);
    auto paused = std::find(calls.begin(), calls.end(), "pauseMusic");
    auto resumed = std::find(calls.begin(), calls.end(), "resumeMusic");
    ASSERT_NE(paused, calls.end()) << readFile(path("audio.log"));
    ASSERT_NE(resumed, calls.end());
    EXPECT_LT(paused, resumed);
    EXPECT_EQ(log[paused - calls.begin()], "0.17 pauseMusic");
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "stopEffects"), 0);
}

}  // namespace
