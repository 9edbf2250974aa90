#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sqlite3.h>
#include <sys/stat.h>

#include <functional>
#include <thread>
#include <vector>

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
        // A set that met the other's lock is written once it lets go, at the latest as the game closes.
        store.close();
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

// A folder, a FIFO or a device in the store's place: SQLite would fail on the first and wait for
// ever on the second. Each is set aside unread, with one line, and the run's values go to a new file.
TEST_F(KeyValueStoreTest, WhatIsNotARegularFileInTheStoresPlaceIsSetAsideUnread)
{
    const std::vector<std::pair<const char*, std::function<void()>>> cases = {
        {"a folder", [this] { std::filesystem::create_directories(storeFile()); }},
        {"a FIFO", [this] { ASSERT_EQ(::mkfifo(storeFile().c_str(), 0600), 0); }},
        {"a FIFO as its write-ahead log", [this] { ASSERT_EQ(::mkfifo((storeFile() + "-wal").c_str(), 0600), 0); }},
    };
    for (const auto& [what, make] : cases) {
        SCOPED_TRACE(what);
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        make();
        LogCapture log;
        KeyValueStore store;
        EXPECT_TRUE(store.open(folder.string()));
        store.setIntegerForKey("bestStage", 4);
        store.close();
        EXPECT_TRUE(std::filesystem::exists(storeFile() + ".corrupt-1") ||
                    std::filesystem::exists(storeFile() + ".corrupt-1-wal"));
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find("not a regular file"), std::string::npos) << log.lines[0];
        KeyValueStore reader;
        ASSERT_TRUE(reader.open(folder.string()));
        EXPECT_EQ(reader.getIntegerForKey("bestStage", 0), 4);
    }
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
                // The round is over when both games' values are in the file.
                store.waitUntilWritten(std::chrono::seconds(5));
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

// A connection of another program's, for files the game did not make and locks it does not hold.
class OtherProgram {
public:
    explicit OtherProgram(const std::string& path) { sqlite3_open(path.c_str(), &db_); }
    ~OtherProgram() { sqlite3_close(db_); }
    OtherProgram(const OtherProgram&) = delete;
    OtherProgram& operator=(const OtherProgram&) = delete;

    int run(const std::string& sql) { return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr); }
    int integer(const std::string& key)
    {
        sqlite3_stmt* select = nullptr;
        sqlite3_prepare_v2(db_, "SELECT value FROM kv WHERE key = ?1", -1, &select, nullptr);
        sqlite3_bind_text(select, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        const int value = sqlite3_step(select) == SQLITE_ROW ? sqlite3_column_int(select, 0) : -1;
        sqlite3_finalize(select);
        return value;
    }

private:
    sqlite3* db_ = nullptr;
};

constexpr const char* kOurTable =
    "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID; ";

// Valid SQLite files the game did not make: a trigger that would never end (it hung the first
// write for good), tables of another shape (every write was dropped for the session), a view and
// a virtual table in the table's place, something else beside it, a file far too large to be the
// game's (its integrity check took seconds). Nothing in them runs; each is set aside with one
// line, the values of the game's shape it held are kept, and the new file takes the run's own.
TEST_F(KeyValueStoreTest, AStoreThatIsNotTheGamesIsSetAsideKeepingWhatItHeld)
{
    struct Case {
        const char* what;
        std::string sql;
        int keptBest;
    };
    const std::string endless = "WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r) SELECT count(*) FROM r";
    const Case cases[] = {
        {"an update trigger running an endless query",
         std::string(kOurTable) + "INSERT INTO kv VALUES ('bestStage', 0, 5); CREATE TRIGGER slow AFTER UPDATE ON kv "
                                  "BEGIN SELECT (" + endless + "); END;",
         5},
        {"an insert trigger", std::string(kOurTable) + "CREATE TRIGGER t BEFORE INSERT ON kv BEGIN SELECT (" + endless + "); END;", 0},
        {"kv of another shape", "CREATE TABLE kv (key TEXT PRIMARY KEY, value TEXT); INSERT INTO kv VALUES ('bestStage', '9');", 0},
        {"kv with a rowid", "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value INTEGER NOT NULL); "
                            "INSERT INTO kv VALUES ('bestStage', 0, 7);",
         7},
        {"kv a view", "CREATE TABLE t (key, type, value); CREATE VIEW kv AS SELECT * FROM t;", 0},
        {"kv a virtual table", "CREATE VIRTUAL TABLE kv USING fts5(key, type, value);", 0},
        {"another table beside it", std::string(kOurTable) + "INSERT INTO kv VALUES ('bestStage', 0, 3); CREATE TABLE x (y);", 3},
        {"20 MB", std::string(kOurTable) + "CREATE TABLE pad (b); INSERT INTO pad VALUES (zeroblob(20000000));", 0},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.what);
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        {
            OtherProgram other(storeFile());
            ASSERT_EQ(other.run(entry.sql), SQLITE_OK);
        }
        LogCapture log;
        KeyValueStore store;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_TRUE(store.open(folder.string()));
        EXPECT_EQ(store.getIntegerForKey("bestStage", 0), entry.keptBest);
        store.setIntegerForKey("presentStage", 11);
        store.transact([&store] { store.setIntegerForKey("bestStage", store.getIntegerForKey("bestStage", 0) + 1); });
        // A hang guard: the open's budget is a second.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
        store.close();
        EXPECT_TRUE(std::filesystem::exists(storeFile() + ".corrupt-1"));
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find("is not this game's store"), std::string::npos) << log.lines[0];
        OtherProgram check(storeFile());
        EXPECT_EQ(check.integer("presentStage"), 11);
        EXPECT_EQ(check.integer("bestStage"), entry.keptBest + 1);
    }
}

// Another program holding the write lock when a game ends, and at launch: the frame waits a few
// milliseconds, not seconds; the values show at once and reach the file as soon as it lets go,
// a best it stored meanwhile is never lowered, and a best scored after it let go is kept.
TEST_F(KeyValueStoreTest, AnotherProgramsLockCostsAFrameNothingAndLosesNothing)
{
    const auto endGame = [](KeyValueStore& store, int score) {
        store.transact([&store, score] {
            const int best = store.getIntegerForKey("bestStage", 0);
            store.setIntegerForKey("presentStage", score);
            if (score > best) {
                store.setIntegerForKey("bestStage", score);
            }
        });
    };
    {
        KeyValueStore first;
        ASSERT_TRUE(first.open(folder.string()));
        first.setIntegerForKey("bestStage", 4);
    }
    OtherProgram other(storeFile());
    ASSERT_EQ(other.run("BEGIN IMMEDIATE"), SQLITE_OK);
    LogCapture log;
    KeyValueStore store;
    // At launch: the open, then the home menu's first write.
    auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(store.open(folder.string()));
    store.setBoolForKey("isQuat", false);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1500));
    // The end of a game, twice, under the same lock: hang guards far above the few milliseconds.
    start = std::chrono::steady_clock::now();
    endGame(store, 9);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
    EXPECT_EQ(store.getIntegerForKey("bestStage", 0), 9);
    ASSERT_EQ(other.run("UPDATE kv SET value = 50 WHERE key = 'bestStage'; COMMIT"), SQLITE_OK);
    ASSERT_TRUE(store.waitUntilWritten(std::chrono::seconds(5)));
    EXPECT_EQ(other.integer("bestStage"), 50);
    EXPECT_EQ(other.integer("presentStage"), 9);
    EXPECT_EQ(other.integer("isQuat"), 0);

    ASSERT_EQ(other.run("BEGIN IMMEDIATE"), SQLITE_OK);
    endGame(store, 60);
    EXPECT_EQ(store.getIntegerForKey("bestStage", 0), 60);
    ASSERT_EQ(other.run("COMMIT"), SQLITE_OK);
    ASSERT_TRUE(store.waitUntilWritten(std::chrono::seconds(5)));
    EXPECT_EQ(other.integer("bestStage"), 60);
    // Unlocked again, a game ends straight into the file.
    endGame(store, 61);
    EXPECT_EQ(other.integer("bestStage"), 61);
    EXPECT_EQ(log.lines.size(), 2u) << "one line for each time the lock held values up";
}

// A lock that never goes: closing waits about a second, then says what could not be written.
TEST_F(KeyValueStoreTest, ALockThatOutlastsTheGameHoldsUpItsCloseASecondAtMost)
{
    KeyValueStore store;
    ASSERT_TRUE(store.open(folder.string()));
    OtherProgram other(storeFile());
    ASSERT_EQ(other.run("BEGIN IMMEDIATE"), SQLITE_OK);
    LogCapture log;
    store.setIntegerForKey("presentStage", 3);
    const auto start = std::chrono::steady_clock::now();
    store.close();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_NE(log.lines[1].find("1 of this game's values could not be written"), std::string::npos) << log.lines[1];
    other.run("COMMIT");
}

}  // namespace
