// The data folder gone bad under the real binary: a corrupt store file, a folder it may not write.
// Either way the game plays, says so once, and loses at most the progress of that one run.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "app/JsonValue.h"
#include "engine/platform/KeyValueStore.h"
#include "app/GameProcess.h"
#include "reliability/OnePlayer.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kSetpriv = "/usr/bin/setpriv";
// A game ends about a minute in; this many looks is several games' worth.
constexpr int kMostLooks = 200;

std::string readAll(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class DataFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        char folder[] = "/tmp/tidepool-data-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        dir_ = folder;
        fs::create_directories(data());
    }

    void TearDown() override
    {
        fs::permissions(data(), fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(dir_);
    }

    fs::path data() const { return dir_ / "data"; }
    fs::path storeFile() const { return data() / engine::KeyValueStore::kFileName; }

    // One one-player game played to its end, then `beforeQuit`, then quit; the exit status.
    int playOneGame(const std::vector<std::string>& launcher = {}, const std::function<void()>& beforeQuit = {})
    {
        GameProcess game({"--headless", "--seed", "5", "--data-dir", data().string(), "--script", "-"},
                       (dir_ / "log").string(), TIDEPOOL_BINARY, launcher);
        for (int look = 0; look < kMostLooks && player_.gamesEnded() == 0; ++look) {
            game.send(OnePlayer::kLookLines);
            const std::optional<std::string> line = game.readDump();
            if (!line) {
                break;
            }
            game.send(player_.nextLines(*JsonValue::parse(*line)));
        }
        if (beforeQuit) {
            beforeQuit();
        }
        game.send("quit\n");
        return game.wait();
    }

    long logLinesWith(const std::string& text) const
    {
        std::ifstream log(dir_ / "log");
        long count = 0;
        for (std::string line; std::getline(log, line);) {
            count += line.find(text) != std::string::npos ? 1 : 0;
        }
        return count;
    }

    fs::path dir_;
    OnePlayer player_;
};

TEST_F(DataFolder, CorruptStoreIsSetAsideAndTheRunKeepsItsOwnProgress)
{
    const std::string garbage(4096, 'x');
    std::ofstream(storeFile(), std::ios::binary) << garbage;

    EXPECT_EQ(playOneGame(), 0);
    ASSERT_EQ(player_.gamesEnded(), 1);
    EXPECT_EQ(logLinesWith("not a healthy database"), 1);
    EXPECT_EQ(readAll(storeFile().string() + ".corrupt-1"), garbage);

    engine::KeyValueStore store;
    ASSERT_TRUE(store.open(data().string()));
    EXPECT_EQ(store.getIntegerForKey("presentStage", -1), player_.bestEnded());
    EXPECT_EQ(store.getIntegerForKey("bestStage", 0), player_.bestEnded());
}

// Root may write anywhere, so the game runs as nobody on a folder and store only root may write. The
// game reads the stored progress; only its own writes are lost.
TEST_F(DataFolder, UnwritableFolderIsReadAndLosesOnlyThatRunsProgress)
{
    if (geteuid() != 0 || !fs::exists(kSetpriv)) {
        GTEST_SKIP() << "needs root and setpriv to run the game as another user";
    }
    {
        engine::KeyValueStore store;
        ASSERT_TRUE(store.open(data().string()));
        store.setIntegerForKey("presentStage", 3);
        store.setIntegerForKey("bestStage", 50);
        store.flush();
    }
    fs::permissions(dir_, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(data(), fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(storeFile(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
    const std::string before = readAll(storeFile());

    EXPECT_EQ(playOneGame({kSetpriv, "--reuid=65534", "--regid=65534", "--clear-groups"}), 0);
    ASSERT_EQ(player_.gamesEnded(), 1);
    EXPECT_EQ(logLinesWith("KeyValueStore:"), 1);
    EXPECT_EQ(logLinesWith("reading its values, keeping this run's changes in memory"), 1);
    EXPECT_EQ(logLinesWith("not an error"), 0);

    EXPECT_EQ(readAll(storeFile()), before);
    engine::KeyValueStore store;
    ASSERT_TRUE(store.open(data().string()));
    EXPECT_EQ(store.getIntegerForKey("presentStage", 0), 3);
    EXPECT_EQ(store.getIntegerForKey("bestStage", 0), 50);
}

// Valid SQLite files the game did not make, and a FIFO, in the store's place. The trigger hung the
// first write for good, the other shape dropped the session's progress, the FIFO held the launch
// for ever. Each is set aside with one line, the game plays, and its game is in the new store.
TEST_F(DataFolder, StoresThatAreNotTheGamesAreSetAsideAndTheRunKeepsItsProgress)
{
    const std::string ourTable =
        "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID; ";
    const std::vector<std::pair<const char*, std::function<void()>>> cases = {
        {"an update trigger running an endless query",
         [&] {
             sqlite3* db = nullptr;
             sqlite3_open(storeFile().c_str(), &db);
             sqlite3_exec(db,
                          (ourTable + "CREATE TRIGGER t AFTER UPDATE ON kv BEGIN SELECT (WITH RECURSIVE r(n) AS "
                                      "(SELECT 1 UNION ALL SELECT n + 1 FROM r) SELECT count(*) FROM r); END; "
                                      "INSERT INTO kv VALUES ('isQuat', 1, 0);")
                              .c_str(),
                          nullptr, nullptr, nullptr);
             sqlite3_close(db);
         }},
        {"kv of another shape",
         [&] {
             sqlite3* db = nullptr;
             sqlite3_open(storeFile().c_str(), &db);
             sqlite3_exec(db, "CREATE TABLE kv (key TEXT PRIMARY KEY, value TEXT);", nullptr, nullptr, nullptr);
             sqlite3_close(db);
         }},
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(storeFile().c_str(), 0600), 0); }},
    };
    for (const auto& [what, make] : cases) {
        SCOPED_TRACE(what);
        fs::remove_all(data());
        fs::create_directories(data());
        fs::remove(dir_ / "log");
        player_ = OnePlayer();
        make();
        EXPECT_EQ(playOneGame(), 0);
        ASSERT_EQ(player_.gamesEnded(), 1);
        EXPECT_EQ(logLinesWith("KeyValueStore:"), 1);
        EXPECT_EQ(logLinesWith("is not this game's store"), 1);
        EXPECT_TRUE(fs::exists(storeFile().string() + ".corrupt-1"));
        engine::KeyValueStore store;
        ASSERT_TRUE(store.open(data().string()));
        EXPECT_EQ(store.getIntegerForKey("bestStage", 0), player_.bestEnded());
        EXPECT_EQ(store.getIntegerForKey("presentStage", -1), player_.bestEnded());
    }
}

// Another program holds the store's write lock from before launch until the game has ended: the
// launch and the game's end go on, and the game's result reaches the file once it lets go.
TEST_F(DataFolder, AnotherProgramsLockLosesNoProgress)
{
    {
        engine::KeyValueStore store;
        ASSERT_TRUE(store.open(data().string()));
        store.setIntegerForKey("bestStage", 1);
    }
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(storeFile().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    // Let go once the game has ended, before it quits.
    EXPECT_EQ(playOneGame({}, [other] {
                  EXPECT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
                  sqlite3_close(other);
              }),
              0);
    ASSERT_EQ(player_.gamesEnded(), 1);
    EXPECT_EQ(logLinesWith("is locked by another program"), 1);
    EXPECT_EQ(logLinesWith("could not be written"), 0);
    engine::KeyValueStore store;
    ASSERT_TRUE(store.open(data().string()));
    EXPECT_EQ(store.getIntegerForKey("presentStage", -1), player_.bestEnded());
    EXPECT_EQ(store.getIntegerForKey("bestStage", 0), std::max(1, player_.bestEnded()));
}

}  // namespace
