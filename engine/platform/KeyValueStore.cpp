#include "engine/platform/KeyValueStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <utility>

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"

namespace engine {
namespace {

enum class ValueType : int { Integer = 0, Boolean = 1 };

constexpr int kBusyTimeoutMs = 5000;
// Switching to WAL and the first read of a file another process is creating can report "locked"
// without waiting on the busy handler; those steps are retried this often, kRetryPauseMs apart.
constexpr int kOpenRetries = 250;
constexpr int kRetryPauseMs = 20;

// One prepared statement, finalised on every path out.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr); }
    ~Statement() { sqlite3_finalize(statement_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    sqlite3_stmt* get() const { return statement_; }
    explicit operator bool() const { return statement_ != nullptr; }

private:
    sqlite3_stmt* statement_ = nullptr;
};

bool isBusy(int code)
{
    const int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

int execPatiently(sqlite3* db, const char* sql)
{
    int code = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    for (int retry = 0; isBusy(code) && retry < kOpenRetries; ++retry) {
        sqlite3_sleep(kRetryPauseMs);
        code = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    }
    return code;
}

bool isCorruption(int code)
{
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

bool pathExists(const std::string& path)
{
    std::error_code error;
    return std::filesystem::exists(path, error);
}

// "<file>.corrupt-N" with the first N not taken; the journal files travel with it.
void setAside(const std::string& path)
{
    int number = 1;
    while (pathExists(path + ".corrupt-" + std::to_string(number))) {
        ++number;
    }
    const std::string aside = path + ".corrupt-" + std::to_string(number);
    std::error_code error;
    std::filesystem::rename(path, aside, error);
    for (const char* suffix : {"-wal", "-shm"}) {
        if (pathExists(path + suffix)) {
            std::error_code ignored;
            std::filesystem::rename(path + suffix, aside + suffix, ignored);
        }
    }
    if (error) {
        Log::write("KeyValueStore: cannot set aside %s (%s)", path.c_str(), error.message().c_str());
        return;
    }
    Log::write("KeyValueStore: %s is not a healthy database; kept as %s, starting from defaults", path.c_str(),
               aside.c_str());
}

}  // namespace

// The SQLite connection and the few statements the store runs.
class KeyValueStore::Database {
public:
    enum class OpenResult { Ready, Corrupt, Unusable };

    ~Database() { sqlite3_close_v2(db_); }

    static std::unique_ptr<Database> inMemory()
    {
        auto database = std::unique_ptr<Database>(new Database);
        sqlite3_open_v2(":memory:", &database->db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        database->createTable();
        return database;
    }

    static std::pair<std::unique_ptr<Database>, OpenResult> onFile(const std::string& path, std::string& reason)
    {
        auto database = std::unique_ptr<Database>(new Database);
        const OpenResult result = database->openFile(path, reason);
        if (result != OpenResult::Ready) {
            database.reset();
        }
        return {std::move(database), result};
    }

    std::optional<std::int64_t> read(const std::string& key, ValueType type) const
    {
        Statement select(db_, "SELECT value FROM kv WHERE key = ?1 AND type = ?2");
        if (!select) {
            return std::nullopt;
        }
        sqlite3_bind_text(select.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(select.get(), 2, static_cast<int>(type));
        if (sqlite3_step(select.get()) != SQLITE_ROW) {
            return std::nullopt;
        }
        return sqlite3_column_int64(select.get(), 0);
    }

    // Returns the SQLite result code; SQLITE_DONE is success.
    int write(const std::string& key, ValueType type, std::int64_t value)
    {
        Statement upsert(db_,
                         "INSERT INTO kv (key, type, value) VALUES (?1, ?2, ?3) "
                         "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value");
        if (!upsert) {
            return sqlite3_errcode(db_);
        }
        sqlite3_bind_text(upsert.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(upsert.get(), 2, static_cast<int>(type));
        sqlite3_bind_int64(upsert.get(), 3, value);
        return sqlite3_step(upsert.get());
    }

    void copyRowsInto(Database& target) const
    {
        Statement all(db_, "SELECT key, type, value FROM kv");
        while (all && sqlite3_step(all.get()) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(all.get(), 0));
            const std::string key(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(all.get(), 0)));
            target.write(key, static_cast<ValueType>(sqlite3_column_int(all.get(), 1)),
                         sqlite3_column_int64(all.get(), 2));
        }
    }

    bool checkpoint()
    {
        return sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr) == SQLITE_OK;
    }

    std::string lastError() const { return sqlite3_errmsg(db_); }

private:
    Database() = default;

    OpenResult openFile(const std::string& path, std::string& reason)
    {
        if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK ||
            sqlite3_db_readonly(db_, "main") == 1) {
            reason = lastError();
            return OpenResult::Unusable;
        }
        sqlite3_busy_timeout(db_, kBusyTimeoutMs);
        // WAL with full syncs: a committed set is on disk before the call returns.
        for (const char* setup : {"PRAGMA journal_mode = WAL", "PRAGMA synchronous = FULL"}) {
            const int code = execPatiently(db_, setup);
            if (code != SQLITE_OK) {
                reason = lastError();
                return isCorruption(code) ? OpenResult::Corrupt : OpenResult::Unusable;
            }
        }
        if (const OpenResult verdict = integrityCheck(reason); verdict != OpenResult::Ready) {
            return verdict;
        }
        const int code = createTable();
        if (code != SQLITE_OK) {
            reason = lastError();
            return isCorruption(code) ? OpenResult::Corrupt : OpenResult::Unusable;
        }
        return OpenResult::Ready;
    }

    // Only a verdict other than "ok", or a corruption error, counts as corrupt: a file that is merely
    // busy must never be set aside. The full check, not quick_check: a table whose rows are out of key
    // order passes quick_check, and then a value just written cannot be found again.
    OpenResult integrityCheck(std::string& reason) const
    {
        Statement check(db_, "PRAGMA integrity_check");
        int code = check ? sqlite3_step(check.get()) : sqlite3_errcode(db_);
        for (int retry = 0; check && isBusy(code) && retry < kOpenRetries; ++retry) {
            sqlite3_sleep(kRetryPauseMs);
            sqlite3_reset(check.get());
            code = sqlite3_step(check.get());
        }
        if (code != SQLITE_ROW) {
            reason = lastError();
            return isCorruption(code) ? OpenResult::Corrupt : OpenResult::Unusable;
        }
        const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
        reason = verdict ? verdict : "no verdict";
        return reason == "ok" ? OpenResult::Ready : OpenResult::Corrupt;
    }

    int createTable()
    {
        return execPatiently(db_,
                             "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
                             "value INTEGER NOT NULL) WITHOUT ROWID");
    }

    sqlite3* db_ = nullptr;
};

KeyValueStore* KeyValueStore::getInstance()
{
    // Never destroyed: the store must stay usable from any exit path.
    static KeyValueStore* instance = new KeyValueStore;
    return instance;
}

KeyValueStore::KeyValueStore() : database_(Database::inMemory()) {}

KeyValueStore::~KeyValueStore() = default;

bool KeyValueStore::open(const std::string& dataDirectory)
{
    close();
    const std::string folder = dataDirectory.empty() ? DataFolder::userDefault() : dataDirectory;
    std::error_code error;
    if (folder.empty() || (std::filesystem::create_directories(folder, error), error)) {
        Log::write("KeyValueStore: no usable data folder \"%s\"; keeping values in memory", folder.c_str());
        return false;
    }
    const std::string path = (std::filesystem::path(folder) / kFileName).string();
    std::string reason;
    auto [database, result] = Database::onFile(path, reason);
    if (result == Database::OpenResult::Corrupt) {
        setAside(path);
        std::tie(database, result) = Database::onFile(path, reason);
    }
    if (result != Database::OpenResult::Ready) {
        Log::write("KeyValueStore: cannot use %s (%s); keeping values in memory", path.c_str(), reason.c_str());
        return false;
    }
    database_ = std::move(database);
    filePath_ = path;
    return true;
}

void KeyValueStore::close()
{
    database_ = Database::inMemory();
    filePath_.clear();
}

const std::string& KeyValueStore::getFilePath() const
{
    return filePath_;
}

int KeyValueStore::getIntegerForKey(const std::string& key, int defaultValue) const
{
    const std::optional<std::int64_t> stored = database_->read(key, ValueType::Integer);
    if (!stored) {
        return defaultValue;
    }
    return static_cast<int>(std::clamp<std::int64_t>(*stored, std::numeric_limits<int>::min(),
                                                      std::numeric_limits<int>::max()));
}

void KeyValueStore::setIntegerForKey(const std::string& key, int value)
{
    writeValue(key, static_cast<int>(ValueType::Integer), value);
}

bool KeyValueStore::getBoolForKey(const std::string& key, bool defaultValue) const
{
    const std::optional<std::int64_t> stored = database_->read(key, ValueType::Boolean);
    return stored ? *stored != 0 : defaultValue;
}

void KeyValueStore::setBoolForKey(const std::string& key, bool value)
{
    writeValue(key, static_cast<int>(ValueType::Boolean), value ? 1 : 0);
}

bool KeyValueStore::flush()
{
    return database_->checkpoint();
}

// A file that stops taking writes (disk full, folder made read-only) hands its values to memory.
void KeyValueStore::writeValue(const std::string& key, int type, long long value)
{
    const auto valueType = static_cast<ValueType>(type);
    if (database_->write(key, valueType, value) == SQLITE_DONE) {
        return;
    }
    Log::write("KeyValueStore: cannot write \"%s\" to %s (%s); keeping values in memory", key.c_str(),
               filePath_.empty() ? "memory" : filePath_.c_str(), database_->lastError().c_str());
    std::unique_ptr<Database> memory = Database::inMemory();
    database_->copyRowsInto(*memory);
    memory->write(key, valueType, value);
    database_ = std::move(memory);
    filePath_.clear();
}

}  // namespace engine
