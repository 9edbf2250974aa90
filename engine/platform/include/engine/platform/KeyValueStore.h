#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine {

// The game's stored keys: integers and booleans in one SQLite file in the user's data folder.
// Every set is committed (and synced) at once, so a value survives a crash or kill -9 whether or not
// anyone flushed; flush() is an extra durability barrier that also folds the journal into the file.
// Values are typed: reading a key as the other type (an integer as a bool) gives the default.
// A file that is not a healthy database is renamed aside to "<file>.corrupt-N" (never deleted) and
// the store starts from defaults; a file that can be read but not written (read-only folder, full
// disk) is read and this run's changes stay in memory. Each says so in one log line. Several
// processes may use the same file at once; opening waits about a second at most for them.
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
    // them, so a value read inside is still the stored one when the sets land. Not nested.
    void transact(const std::function<void()>& steps);

    // The file name inside the data folder.
    static constexpr const char* kFileName = "keyvalues.sqlite";

private:
    void writeValue(const std::string& key, int type, long long value);

    class Database;
    std::unique_ptr<Database> database_;
    std::string filePath_;
};

}  // namespace engine
