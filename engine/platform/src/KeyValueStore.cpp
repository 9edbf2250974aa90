#include "engine/platform/KeyValueStore.h"

#include <sqlite3.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <limits>
#include <optional>
#include <utility>

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"

namespace engine {
namespace {

enum class ValueType : int { Integer = 0, Boolean = 1 };

// A write, or a transaction's start, waits this long for another process's write to end.
constexpr int kBusyTimeoutMs = 5000;
// Opening waits at most this long in all for other processes (a reader can hold the file for as
// long as it likes): launch must never hang on the store.
constexpr std::chrono::milliseconds kOpenBudget{1000};
// Switching to WAL and the first read of a file another process is creating can report "locked"
// without waiting on the busy handler; those steps are retried kRetryPauseMs apart.
constexpr int kRetryPauseMs = 20;

using Clock = std::chrono::steady_clock;

int msUntil(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return static_cast<int>(std::max<long long>(left, 0));
}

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

// Runs sql, waiting on other processes' locks until the deadline at most.
int execUntil(sqlite3* db, const char* sql, Clock::time_point deadline)
{
    sqlite3_busy_timeout(db, msUntil(deadline));
    int code = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    while (isBusy(code) && msUntil(deadline) > 0) {
        sqlite3_sleep(kRetryPauseMs);
        sqlite3_busy_timeout(db, msUntil(deadline));
        code = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    return code;
}

// Errors that mean the file can be read but not written: a read-only file, folder or disk, a full disk.
bool isWriteFailure(int code)
{
    const int primary = code & 0xff;
    return primary == SQLITE_READONLY || primary == SQLITE_FULL || primary == SQLITE_IOERR ||
           primary == SQLITE_CANTOPEN || primary == SQLITE_PERM;
}

// Why the file or its folder cannot be written, in the system's words.
std::string writeProblem(const std::string& path)
{
    const std::string folder = std::filesystem::path(path).parent_path().string();
    for (const std::string& target : {path, folder}) {
        if (::access(target.c_str(), W_OK) != 0 && errno != ENOENT) {
            return std::strerror(errno);
        }
    }
    return "it cannot be written";
}

// A URI for SQLite that opens the file for reading only; immutable skips the locks and journal
// files a read-only folder cannot hold.
std::string readOnlyUri(const std::string& path, bool immutable)
{
    std::string uri = "file:";
    for (const char c : path) {
        if (c == '%' || c == '?' || c == '#') {
            static const char* hex = "0123456789ABCDEF";
            uri += '%';
            uri += hex[(static_cast<unsigned char>(c) >> 4) & 0xf];
            uri += hex[static_cast<unsigned char>(c) & 0xf];
        } else {
            uri += c;
        }
    }
    return uri + (immutable ? "?immutable=1" : "?mode=ro");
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
    enum class OpenResult { Ready, Corrupt, Unwritable, Unusable };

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
        const OpenResult result = database->openFile(path, reason, Clock::now() + kOpenBudget);
        if (result != OpenResult::Ready) {
            database.reset();
        }
        return {std::move(database), result};
    }

    // The file's values in memory, for a file that can be read but not written; null when even
    // reading fails.
    static std::unique_ptr<Database> copyOfReadOnly(const std::string& path)
    {
        for (const bool immutable : {false, true}) {
            Database file;
            const std::string uri = readOnlyUri(path, immutable);
            if (sqlite3_open_v2(uri.c_str(), &file.db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) != SQLITE_OK) {
                continue;
            }
            sqlite3_busy_timeout(file.db_, static_cast<int>(kOpenBudget.count()));
            std::unique_ptr<Database> memory = inMemory();
            if (file.copyRowsInto(*memory)) {
                return memory;
            }
        }
        return nullptr;
    }

    // BEGIN IMMEDIATE: takes the write lock now, so what is read inside is still true at COMMIT.
    bool begin() { return sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK; }
    bool commit() { return sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK; }
    void rollback() { sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr); }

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

    // Returns whether every row was read (a store without its table has none).
    bool copyRowsInto(Database& target) const
    {
        Statement all(db_, "SELECT key, type, value FROM kv");
        if (!all) {
            return sqlite3_errcode(db_) == SQLITE_ERROR;
        }
        int code = sqlite3_step(all.get());
        for (; code == SQLITE_ROW; code = sqlite3_step(all.get())) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(all.get(), 0));
            const std::string key(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(all.get(), 0)));
            target.write(key, static_cast<ValueType>(sqlite3_column_int(all.get(), 1)),
                         sqlite3_column_int64(all.get(), 2));
        }
        return code == SQLITE_DONE;
    }

    bool checkpoint()
    {
        return sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr) == SQLITE_OK;
    }

    std::string lastError() const { return sqlite3_errmsg(db_); }

private:
    Database() = default;

    OpenResult openFile(const std::string& path, std::string& reason, Clock::time_point deadline)
    {
        if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
            reason = lastError();
            return pathExists(path) ? OpenResult::Unwritable : OpenResult::Unusable;
        }
        if (sqlite3_db_readonly(db_, "main") == 1) {
            reason = writeProblem(path);
            return OpenResult::Unwritable;
        }
        sqlite3_busy_timeout(db_, kBusyTimeoutMs);
        // WAL with full syncs: a committed set is on disk before the call returns. A file another
        // process keeps reading stays in its old journal mode until a later launch.
        const int wal = execUntil(db_, "PRAGMA journal_mode = WAL", deadline);
        if (isBusy(wal)) {
            Log::write("KeyValueStore: %s is busy in another program; WAL waits for a later launch", path.c_str());
        } else if (const OpenResult verdict = verdictOf(wal, reason); verdict != OpenResult::Ready) {
            return verdict;
        }
        if (const OpenResult verdict = verdictOf(execUntil(db_, "PRAGMA synchronous = FULL", deadline), reason);
            verdict != OpenResult::Ready) {
            return verdict;
        }
        if (const OpenResult verdict = integrityCheck(reason, deadline); verdict != OpenResult::Ready) {
            return verdict;
        }
        return verdictOf(createTable(deadline), reason);
    }

    OpenResult verdictOf(int code, std::string& reason) const
    {
        if (code == SQLITE_OK) {
            return OpenResult::Ready;
        }
        reason = lastError();
        if (const int system = sqlite3_system_errno(db_); system != 0) {
            reason += std::string(": ") + std::strerror(system);
        }
        if (isCorruption(code)) {
            return OpenResult::Corrupt;
        }
        return isWriteFailure(code) ? OpenResult::Unwritable : OpenResult::Unusable;
    }

    // Only a verdict other than "ok", or a corruption error, counts as corrupt: a file that is merely
    // busy must never be set aside (one still busy at the deadline goes unchecked this launch). The
    // full check, not quick_check: a table whose rows are out of key order passes quick_check, and
    // then a value just written cannot be found again.
    OpenResult integrityCheck(std::string& reason, Clock::time_point deadline) const
    {
        Statement check(db_, "PRAGMA integrity_check");
        sqlite3_busy_timeout(db_, msUntil(deadline));
        int code = check ? sqlite3_step(check.get()) : sqlite3_errcode(db_);
        while (check && isBusy(code) && msUntil(deadline) > 0) {
            sqlite3_sleep(kRetryPauseMs);
            sqlite3_reset(check.get());
            code = sqlite3_step(check.get());
        }
        sqlite3_busy_timeout(db_, kBusyTimeoutMs);
        if (isBusy(code)) {
            return OpenResult::Ready;
        }
        if (code != SQLITE_ROW) {
            return verdictOf(code, reason);
        }
        const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
        reason = verdict ? verdict : "no verdict";
        return reason == "ok" ? OpenResult::Ready : OpenResult::Corrupt;
    }

    int createTable(Clock::time_point deadline = Clock::now())
    {
        return execUntil(db_,
                         "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
                         "value INTEGER NOT NULL) WITHOUT ROWID",
                         deadline);
    }

    sqlite3* db_ = nullptr;
};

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
    if (result == Database::OpenResult::Unwritable) {
        if (std::unique_ptr<Database> copy = Database::copyOfReadOnly(path)) {
            Log::write("KeyValueStore: cannot write %s (%s); reading its values, keeping this run's changes in memory",
                       path.c_str(), reason.c_str());
            database_ = std::move(copy);
            return false;
        }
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

void KeyValueStore::transact(const std::function<void()>& steps)
{
    Database* file = database_.get();
    if (!file->begin()) {
        Log::write("KeyValueStore: cannot start a transaction on %s (%s); writing without one",
                   filePath_.empty() ? "memory" : filePath_.c_str(), file->lastError().c_str());
        steps();
        return;
    }
    steps();
    // A failed set inside has already moved the values to memory, and closing the file rolled back.
    if (database_.get() != file || file->commit()) {
        return;
    }
    Log::write("KeyValueStore: cannot commit to %s (%s); keeping values in memory", filePath_.c_str(),
               file->lastError().c_str());
    std::unique_ptr<Database> memory = Database::inMemory();
    file->copyRowsInto(*memory);
    file->rollback();
    database_ = std::move(memory);
    filePath_.clear();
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
