#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace engine {

// The game's stored keys: integers and booleans in one SQLite file in the user's data folder.
// Every set is committed (and synced) at once, so a value survives a crash or kill -9 whether or not
// anyone flushed; flush() is an extra durability barrier that also folds the journal into the file.
// Values are typed: reading a key as the other type (an integer as a bool) gives the default.
// A file that is not a healthy database is renamed aside to "<file>.corrupt-N" (never deleted) and
// the store starts from defaults; so is a file that is not the game's own (another kind of file in
// its place, another table shape, triggers or views: none of those ever runs), whose readable
// values the new store keeps. A file that can be read but not written (read-only folder, full
// disk) is read and this run's changes stay in memory. Each says so in one log line. Every
// statement has a time budget. Several processes may use the same file at once: opening waits
// about a second at most for them, and a frame a few milliseconds at most for another program's
// lock; a value set while it holds the lock is written by a background writer as soon as it lets
// go (and read back from memory until then).
//
// The app shell calls open(--data-dir) before any scene reads the store; "" means SDL's pref path for
// the game.
// Used before open(), the store keeps values in memory.
class KeyValueStore {
public:
    KeyValueStore();
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // Opens (creating when needed) the store file in the folder; returns false when it had to fall back
    // to memory. A store already open is closed first.
    bool open(const std::string& dataDirectory);
    void close();
    // The file in use, or "" while values live in memory only.
    const std::string& getFilePath() const;

    int getIntegerForKey(const std::string& key, int defaultValue) const;
    void setIntegerForKey(const std::string& key, int value);
    bool getBoolForKey(const std::string& key, bool defaultValue) const;
    void setBoolForKey(const std::string& key, bool value);
    // Returns false when the barrier could not be reached (the values are still committed).
    bool flush();
    // Runs steps (this store's gets and sets) as one transaction: no other process writes between
    // them, so a value read inside is still the stored one when the sets land. Not nested. While
    // another program holds the lock, the steps run at once on the values last seen, and their sets
    // are written when it lets go; an integer they raised above what they read is then written as
    // the higher of it and the stored value, so a best stored meanwhile is never lowered.
    void transact(const std::function<void()>& steps);
    // Waits until values set while the file was locked are written, at most `most`; true when none
    // is left. close() waits a second at most; a frame never waits.
    bool waitUntilWritten(std::chrono::milliseconds most);

    // The file name inside the data folder.
    static constexpr const char* kFileName = "keyvalues.sqlite";

private:
    std::optional<long long> readValue(const std::string& key, int type) const;
    void writeValue(const std::string& key, int type, long long value);
    void holdUntilUnlocked(const std::string& key, int type, long long value, bool raise);
    void holdTransactionsSets();
    void moveToMemory(const std::string& key, int type, long long value);

    class Database;
    class LateWrites;
    std::unique_ptr<Database> database_;
    std::unique_ptr<LateWrites> late_;
    std::string filePath_;
    // Inside a transaction: what it read, so a raised integer can be told from a plain set.
    bool inTransaction_ = false;
    bool holdingTransaction_ = false;
    mutable std::map<std::string, long long> readInTransaction_;
    std::map<std::string, std::pair<int, long long>> setInTransaction_;
};

}  // namespace engine
