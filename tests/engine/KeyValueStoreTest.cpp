#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "PlatformTestSupport.h"
#include "engine/platform/KeyValueStore.h"

using engine::KeyValueStore;
using platformtest::LogCapture;

namespace {

class KeyValueStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = std::filesystem::temp_directory_path() /
                 ("kvstore-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::string storeFile() const { return (folder / KeyValueStore::kFileName).string(); }

    // Runs `body` in a child process and waits for it; returns its exit status.
    template <typename Body>
    static int inChild(Body body)
    {
        const pid_t child = ::fork();
        if (child == 0) {
            body();
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::filesystem::path folder;
};

TEST_F(KeyValueStoreTest, AbsentKeysGiveTheirDefaults)
{
    KeyValueStore store;
    ASSERT_TRUE(store.open(folder.string()));
    EXPECT_EQ(store.getIntegerForKey("bestStage", 0), 0);
    EXPECT_EQ(store.getIntegerForKey("bestStage", 7), 7);
    EXPECT_FALSE(store.getBoolForKey("isQuat", false));
    EXPECT_TRUE(store.getBoolForKey("isQuat", true));
}

TEST_F(KeyValueStoreTest, SetValuesReadBackAndOverwrite)
{
    KeyValueStore store;
    ASSERT_TRUE(store.open(folder.string()));
    store.setIntegerForKey("presentStage", 12);
    store.setIntegerForKey("presentStage", -3);
    store.setBoolForKey("isQuat", true);
    store.setIntegerForKey("it's \"odd\"; DROP TABLE kv", 5);
    EXPECT_EQ(store.getIntegerForKey("presentStage", 0), -3);
    EXPECT_TRUE(store.getBoolForKey("isQuat", false));
    EXPECT_EQ(store.getIntegerForKey("it's \"odd\"; DROP TABLE kv", 0), 5);
}

TEST_F(KeyValueStoreTest, ReadingAKeyAsTheOtherTypeGivesTheDefault)
{
    KeyValueStore store;
    ASSERT_TRUE(store.open(folder.string()));
    store.setIntegerForKey("count", 1);
    store.setBoolForKey("flag", true);
    EXPECT_FALSE(store.getBoolForKey("count", false));
    EXPECT_EQ(store.getIntegerForKey("flag", 9), 9);
}

TEST_F(KeyValueStoreTest, UnflushedValuesSurviveTheWritingProcess)
{
    const int status = inChild([this] {
        KeyValueStore store;
        store.open(folder.string());
        store.setIntegerForKey("bestStage", 41);
        store.setBoolForKey("isQuat", true);
        // No flush and no clean shutdown.
        ::_exit(0);
    });
    ASSERT_EQ(status, 0);
    KeyValueStore reader;
    ASSERT_TRUE(reader.open(folder.string()));
    EXPECT_EQ(reader.getIntegerForKey("bestStage", 0), 41);
    EXPECT_TRUE(reader.getBoolForKey("isQuat", false));
}

TEST_F(KeyValueStoreTest, NoFlushedValueIsLostToKillNine)
{
    constexpr int kRounds = 12;
    int lastConfirmed = 0;
    for (int round = 0; round < kRounds; ++round) {
        int pipeEnds[2];
        ASSERT_EQ(::pipe(pipeEnds), 0);
        const int start = lastConfirmed;
        const pid_t writer = ::fork();
        if (writer == 0) {
            ::close(pipeEnds[0]);
            KeyValueStore store;
            store.open(folder.string());
            for (int value = start + 1;; ++value) {
                store.setIntegerForKey("bestStage", value);
                store.flush();
                if (::write(pipeEnds[1], &value, sizeof value) != sizeof value) {
                    ::_exit(1);
                }
            }
        }
        ::close(pipeEnds[1]);
        // Kill after a different number of confirmed flushes each round, mid-write more often than not.
        const int confirmationsBeforeKill = 1 + (round * 7) % 23;
        int confirmed = start;
        for (int seen = 0; seen < confirmationsBeforeKill; ++seen) {
            ASSERT_EQ(::read(pipeEnds[0], &confirmed, sizeof confirmed), static_cast<ssize_t>(sizeof confirmed));
        }
        ::kill(writer, SIGKILL);
        ::waitpid(writer, nullptr, 0);
        int late = 0;
        while (::read(pipeEnds[0], &late, sizeof late) == sizeof late) {
            confirmed = late;
        }
        ::close(pipeEnds[0]);

        KeyValueStore reader;
        ASSERT_TRUE(reader.open(folder.string()));
        const int stored = reader.getIntegerForKey("bestStage", -1);
        EXPECT_GE(stored, confirmed) << "round " << round;
        lastConfirmed = stored;
        reader.close();
    }
}

TEST_F(KeyValueStoreTest, TwoProcessesWritingAtOnceLoseNothing)
{
    constexpr int kWrites = 60;
    auto writeMany = [this](const std::string& prefix) {
        KeyValueStore store;
        store.open(folder.string());
        for (int i = 0; i < kWrites; ++i) {
            store.setIntegerForKey(prefix + std::to_string(i), i);
        }
        ::_exit(0);
    };
    const pid_t first = ::fork();
    if (first == 0) {
        writeMany("a");
    }
    const pid_t second = ::fork();
    if (second == 0) {
        writeMany("b");
    }
    int status = 0;
    ::waitpid(first, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    ::waitpid(second, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));

    LogCapture log;
    KeyValueStore reader;
    ASSERT_TRUE(reader.open(folder.string()));
    for (int i = 0; i < kWrites; ++i) {
        EXPECT_EQ(reader.getIntegerForKey("a" + std::to_string(i), -1), i);
        EXPECT_EQ(reader.getIntegerForKey("b" + std::to_string(i), -1), i);
    }
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(KeyValueStoreTest, AFileThatIsNotADatabaseIsSetAsideAndKept)
{
    const std::string garbage(4096, 'x');
    std::ofstream(storeFile(), std::ios::binary) << garbage;

    LogCapture log;
    KeyValueStore store;
    EXPECT_TRUE(store.open(folder.string()));
    EXPECT_EQ(store.getIntegerForKey("bestStage", 3), 3);
    store.setIntegerForKey("bestStage", 8);
    EXPECT_EQ(store.getIntegerForKey("bestStage", 0), 8);

    const std::string aside = storeFile() + ".corrupt-1";
    ASSERT_TRUE(std::filesystem::exists(aside));
    std::ifstream kept(aside, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), garbage);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find(".corrupt-1"), std::string::npos);
}

TEST_F(KeyValueStoreTest, ADamagedDatabaseIsSetAsideBesideEarlierOnes)
{
    {
        KeyValueStore store;
        ASSERT_TRUE(store.open(folder.string()));
        for (int i = 0; i < 200; ++i) {
            store.setIntegerForKey("key" + std::to_string(i), i);
        }
        store.flush();
    }
    std::ofstream(storeFile() + ".corrupt-1") << "an earlier casualty";
    {
        // Scribble over the pages after the header, as a torn disk write would.
        std::fstream file(storeFile(), std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(4096);
        file << std::string(4096, '\x5a');
    }
    LogCapture log;
    KeyValueStore store;
    EXPECT_TRUE(store.open(folder.string()));
    EXPECT_EQ(store.getIntegerForKey("key5", -1), -1);
    EXPECT_TRUE(std::filesystem::exists(storeFile() + ".corrupt-2"));
    EXPECT_TRUE(log.contains("corrupt-2"));
}

TEST_F(KeyValueStoreTest, AStoreFileThatCannotBeOpenedKeepsValuesInMemory)
{
    // A folder where the file should be: SQLite cannot open it, whoever runs the test.
    std::filesystem::create_directories(storeFile());
    LogCapture log;
    KeyValueStore store;
    EXPECT_FALSE(store.open(folder.string()));
    store.setIntegerForKey("bestStage", 4);
    EXPECT_EQ(store.getIntegerForKey("bestStage", 0), 4);
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(std::filesystem::is_directory(storeFile()));
}

TEST_F(KeyValueStoreTest, AFolderThatIsAFileKeepsValuesInMemory)
{
    const std::string notAFolder = (folder / "plain-file").string();
    std::ofstream(notAFolder) << "x";
    LogCapture log;
    KeyValueStore store;
    EXPECT_FALSE(store.open(notAFolder + "/data"));
    EXPECT_EQ(store.getFilePath(), "");
    store.setBoolForKey("isQuat", true);
    EXPECT_TRUE(store.getBoolForKey("isQuat", false));
    EXPECT_EQ(log.lines.size(), 1u);
}

// Two games ending at once on one data folder, as the game clock stores them: in every round both
// processes start together, one with stage 2r + 1 and one with 2r, and the higher must stay the best.
TEST_F(KeyValueStoreTest, TwoProcessesEndingGamesTogetherNeverLowerTheBest)
{
    constexpr int kRounds = 100;
    struct Player {
        int offset;
        int go[2];
        int done[2];
        pid_t pid;
    };
    Player players[] = {{1, {}, {}, 0}, {0, {}, {}, 0}};
    for (Player& player : players) {
        ASSERT_EQ(::pipe(player.go), 0);
        ASSERT_EQ(::pipe(player.done), 0);
        player.pid = ::fork();
        if (player.pid == 0) {
            KeyValueStore store;
            store.open(folder.string());
            for (int round = 0; ::read(player.go[0], &round, sizeof round) == sizeof round && round >= 0;) {
                const int stage = 2 * round + player.offset;
                store.transact([&store, stage] {
                    const int best = store.getIntegerForKey("bestStage", 0);
                    store.setIntegerForKey("presentStage", stage);
                    if (stage > best) {
                        store.setIntegerForKey("bestStage", stage);
                    }
                });
                if (::write(player.done[1], &round, sizeof round) != sizeof round) {
                    break;
                }
            }
            ::_exit(0);
        }
    }
    KeyValueStore reader;
    ASSERT_TRUE(reader.open(folder.string()));
    int lowered = 0;
    for (int round = 0; round < kRounds; ++round) {
        for (Player& player : players) {
            ASSERT_EQ(::write(player.go[1], &round, sizeof round), static_cast<ssize_t>(sizeof round));
        }
        for (Player& player : players) {
            int finished = 0;
            ASSERT_EQ(::read(player.done[0], &finished, sizeof finished), static_cast<ssize_t>(sizeof finished));
        }
        lowered += reader.getIntegerForKey("bestStage", 0) != 2 * round + 1 ? 1 : 0;
    }
    for (Player& player : players) {
        const int stop = -1;
        EXPECT_EQ(::write(player.go[1], &stop, sizeof stop), static_cast<ssize_t>(sizeof stop));
        ::waitpid(player.pid, nullptr, 0);
        ::close(player.go[1]);
        ::close(player.go[0]);
        ::close(player.done[0]);
        ::close(player.done[1]);
    }
    EXPECT_EQ(lowered, 0) << "rounds whose best went down";
}

// An older store (rollback journal) that another program keeps reading: the open goes on without
// WAL after about a second, reads the values, says so once, and switches at a later launch.
TEST_F(KeyValueStoreTest, AReaderHoldingAnOlderStoreDoesNotHoldUpTheOpen)
{
    sqlite3* reader = nullptr;
    ASSERT_EQ(sqlite3_open(storeFile().c_str(), &reader), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(reader,
                           "PRAGMA journal_mode = DELETE; CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, "
                           "type INTEGER NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID; "
                           "INSERT INTO kv VALUES ('bestStage', 0, 6); BEGIN; SELECT * FROM kv;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    {
        LogCapture log;
        KeyValueStore store;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_TRUE(store.open(folder.string()));
        // A hang guard, far above the one-second wait and far below the old tries of 5 s each.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
        EXPECT_EQ(store.getIntegerForKey("bestStage", 0), 6);
        EXPECT_EQ(log.lines.size(), 1u);
        EXPECT_TRUE(log.contains("busy")) << (log.lines.empty() ? "" : log.lines.front());
    }
    sqlite3_exec(reader, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(reader);

    LogCapture log;
    KeyValueStore store;
    ASSERT_TRUE(store.open(folder.string()));
    EXPECT_TRUE(log.lines.empty());
    store.close();
    sqlite3* check = nullptr;
    ASSERT_EQ(sqlite3_open(storeFile().c_str(), &check), SQLITE_OK);
    sqlite3_stmt* mode = nullptr;
    sqlite3_prepare_v2(check, "PRAGMA journal_mode", -1, &mode, nullptr);
    ASSERT_EQ(sqlite3_step(mode), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(mode, 0)), "wal");
    sqlite3_finalize(mode);
    sqlite3_close(check);
}

// A data folder the game may read but not write: as another user, or on a disk with no room (a file
// size limit of nothing). The stored values are read; changes stay in memory; one log line says why.
TEST_F(KeyValueStoreTest, AStoreThatCannotBeWrittenIsStillRead)
{
    {
        KeyValueStore store;
        ASSERT_TRUE(store.open(folder.string()));
        store.setIntegerForKey("presentStage", 2);
        store.setIntegerForKey("bestStage", 5);
        store.flush();
    }
    const std::string before = [this] {
        std::ifstream in(storeFile(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    struct Limit {
        const char* name;
        bool needsRoot;
        void (*apply)();
    };
    const Limit limits[] = {
        {"another user", true,
         [] {
             if (::setgid(65534) != 0 || ::setuid(65534) != 0) {
                 ::_exit(10);
             }
         }},
        {"full disk", false,
         [] {
             std::signal(SIGXFSZ, SIG_IGN);
             const rlimit none{0, 0};
             ::setrlimit(RLIMIT_FSIZE, &none);
         }},
    };
    for (const Limit& limit : limits) {
        if (limit.needsRoot && ::geteuid() != 0) {
            continue;
        }
        const int status = inChild([this, &limit] {
            limit.apply();
            LogCapture log;
            KeyValueStore store;
            store.open(folder.string());
            const bool readBack = store.getIntegerForKey("presentStage", 0) == 2 && store.getIntegerForKey("bestStage", 0) == 5;
            store.setIntegerForKey("presentStage", 9);
            store.setIntegerForKey("bestStage", 9);
            const bool kept = store.getIntegerForKey("bestStage", 0) == 9;
            for (const std::string& line : log.lines) {
                std::fprintf(stderr, "%s\n", line.c_str());
            }
            const bool oneClearLine = log.lines.size() == 1 && !log.contains("not an error");
            ::_exit(readBack ? (kept ? (oneClearLine ? 0 : 3) : 2) : 1);
        });
        EXPECT_EQ(status, 0) << limit.name << ": 1 values not read, 2 changes not kept, 3 not one clear line";
        std::ifstream in(storeFile(), std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), before) << limit.name;
    }
}

}  // namespace
