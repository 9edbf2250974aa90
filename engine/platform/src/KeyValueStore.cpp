#include "engine/platform/KeyValueStore.h"

#include <sqlite3.h>

#include <unistd.h>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <limits>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"

namespace engine {
namespace {

enum class ValueType : int { Integer = 0, Boolean = 1 };

// In play, a write or a transaction's start waits this long at most for another program's lock;
// what it would have written waits in memory for the background writer.
constexpr int kFrameWaitMs = 3;
// The background writer waits this long on the lock at a time, between looks at whether to stop.
constexpr int kWriterWaitMs = 100;
// Closing waits at most this long for values still held for a locked file.
constexpr std::chrono::milliseconds kCloseBudget{1000};
// What one statement may take: the game's store is a few kilobytes, and its statements take
// microseconds; a file that makes one run longer is not the game's.
constexpr std::chrono::milliseconds kStatementBudget{20};
constexpr std::chrono::milliseconds kWriterStatementBudget{500};
// The game keeps three keys; a store file larger than this is not the game's.
constexpr std::uintmax_t kMostStoreBytes = 16u << 20;
// At most this many values are taken over from a file that is not the game's.
constexpr int kMostSalvagedValues = 64;
constexpr const char* kCreateTable =
    "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID";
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
    sqlite3_busy_timeout(db, kFrameWaitMs);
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

// "<file>.corrupt-N" with the first N not taken; the journal files travel with it. Returns the
// new name, or "" (with a log line) when the file could not be moved.
std::string setAside(const std::string& path)
{
    int number = 1;
    while (pathExists(path + ".corrupt-" + std::to_string(number))) {
        ++number;
    }
    const std::string aside = path + ".corrupt-" + std::to_string(number);
    std::error_code error;
    if (pathExists(path)) {
        std::filesystem::rename(path, aside, error);
    }
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        if (pathExists(path + suffix)) {
            std::error_code ignored;
            std::filesystem::rename(path + suffix, aside + suffix, ignored);
        }
    }
    if (error) {
        Log::write("KeyValueStore: cannot set aside %s (%s)", path.c_str(), error.message().c_str());
        return "";
    }
    return aside;
}

// Why the files at path cannot be the game's store before SQLite opens them: not a regular file
// (a FIFO would hold the open for ever), or far too large; "" when they may be.
std::string fileProblem(const std::string& path)
{
    for (const char* suffix : {"", "-wal", "-journal"}) {
        struct stat status {};
        if (::stat((path + suffix).c_str(), &status) != 0) {
            continue;
        }
        if (!S_ISREG(status.st_mode)) {
            return std::string(*suffix ? suffix + 1 : "the file") + " is not a regular file";
        }
        if (static_cast<std::uintmax_t>(status.st_size) > kMostStoreBytes) {
            return std::to_string(static_cast<std::uintmax_t>(status.st_size) >> 20) + " MB, far more than the game stores";
        }
    }
    return "";
}

// Stops a statement past its deadline.
int pastDeadline(void* deadline)
{
    return Clock::now() > *static_cast<const Clock::time_point*>(deadline) ? 1 : 0;
}

struct Row {
    std::string key;
    ValueType type;
    std::int64_t value;
};

}  // namespace

// The SQLite connection and the few statements the store runs.
class KeyValueStore::Database {
public:
    enum class OpenResult { Ready, Corrupt, Foreign, Unwritable, Unusable };

    ~Database() { sqlite3_close_v2(db_); }

    static std::unique_ptr<Database> inMemory()
    {
        auto database = std::unique_ptr<Database>(new Database);
        sqlite3_open_v2(":memory:", &database->db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        database->guard();
        database->createTable();
        return database;
    }

    // A file opened with OpenResult::Foreign is still returned when it could be opened, so its
    // values can be taken over.
    static std::pair<std::unique_ptr<Database>, OpenResult> onFile(const std::string& path, std::string& reason)
    {
        auto database = std::unique_ptr<Database>(new Database);
        const OpenResult result = database->openFile(path, reason, Clock::now() + kOpenBudget);
        if (result != OpenResult::Ready && (result != OpenResult::Foreign || !database->db_)) {
            database.reset();
        }
        return {std::move(database), result};
    }

    // A second connection to a store already opened, for the background writer.
    static std::unique_ptr<Database> forWriter(const std::string& path)
    {
        auto database = std::unique_ptr<Database>(new Database);
        if (sqlite3_open_v2(path.c_str(), &database->db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            return nullptr;
        }
        database->guard();
        sqlite3_busy_timeout(database->db_, kWriterWaitMs);
        sqlite3_exec(database->db_, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
        return database;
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
            file.guard();
            file.deadline_ = Clock::now() + kOpenBudget;
            sqlite3_busy_timeout(file.db_, static_cast<int>(kOpenBudget.count()));
            std::unique_ptr<Database> memory = inMemory();
            if (file.copyRowsInto(*memory)) {
                return memory;
            }
        }
        return nullptr;
    }

    // Every statement from now on must end within `budget` of now.
    void allow(std::chrono::milliseconds budget) { deadline_ = Clock::now() + budget; }
    // How long a statement waits for another connection's lock.
    void waitForLocks(int milliseconds) { sqlite3_busy_timeout(db_, milliseconds); }

    // BEGIN IMMEDIATE: takes the write lock now, so what is read inside is still true at COMMIT.
    int begin() { return exec("BEGIN IMMEDIATE"); }
    int commit() { return exec("COMMIT"); }
    void rollback() { exec("ROLLBACK"); }

    std::optional<std::int64_t> read(const std::string& key, ValueType type, int* code = nullptr) const
    {
        Statement select(db_, "SELECT value FROM kv WHERE key = ?1 AND type = ?2");
        if (!select) {
            return std::nullopt;
        }
        sqlite3_bind_text(select.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(select.get(), 2, static_cast<int>(type));
        const int result = sqlite3_step(select.get());
        if (code) {
            *code = result;
        }
        if (result != SQLITE_ROW) {
            return std::nullopt;
        }
        return sqlite3_column_int64(select.get(), 0);
    }

    // Returns the SQLite result code; SQLITE_DONE is success. A raise keeps a higher stored integer.
    int write(const std::string& key, ValueType type, std::int64_t value, bool raise = false)
    {
        Statement upsert(db_, raise ? "INSERT INTO kv (key, type, value) VALUES (?1, ?2, ?3) ON CONFLICT (key) DO UPDATE "
                                      "SET value = CASE WHEN type = excluded.type THEN max(value, excluded.value) "
                                      "ELSE excluded.value END, type = excluded.type"
                                    : "INSERT INTO kv (key, type, value) VALUES (?1, ?2, ?3) "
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

    // The values of a file that is not the game's that look like the game's, within the open budget.
    std::vector<Row> salvage()
    {
        std::vector<Row> rows;
        allow(kStatementBudget);
        Statement some(db_, "SELECT key, type, value FROM kv WHERE type IN (0, 1) AND typeof(key) = 'text' AND "
                            "typeof(value) = 'integer' LIMIT ?1");
        if (some) {
            sqlite3_bind_int(some.get(), 1, kMostSalvagedValues);
        }
        while (some && sqlite3_step(some.get()) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(some.get(), 0));
            rows.push_back({std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(some.get(), 0))),
                            static_cast<ValueType>(sqlite3_column_int(some.get(), 1)), sqlite3_column_int64(some.get(), 2)});
        }
        return rows;
    }

    bool checkpoint()
    {
        allow(kStatementBudget);
        return sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr) == SQLITE_OK;
    }

    std::string lastError() const { return sqlite3_errmsg(db_); }

private:
    Database() = default;

    int exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }

    // What a file may make SQLite do: no trigger or view ever runs, nothing a schema names runs
    // with more trust than the game's own statements, no write reaches the schema or the file's
    // structure, and no statement runs past its deadline.
    void guard()
    {
        sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
        sqlite3_db_config(db_, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
        sqlite3_db_config(db_, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
        sqlite3_db_config(db_, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
        sqlite3_progress_handler(db_, 1000, pastDeadline, &deadline_);
        allow(kStatementBudget);
    }

    OpenResult openFile(const std::string& path, std::string& reason, Clock::time_point deadline)
    {
        if (reason = fileProblem(path); !reason.empty()) {
            // Not even opened: a FIFO would hold the open, and a huge file the checks.
            return OpenResult::Foreign;
        }
        if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
            reason = lastError();
            return pathExists(path) ? OpenResult::Unwritable : OpenResult::Unusable;
        }
        guard();
        deadline_ = deadline;
        if (sqlite3_db_readonly(db_, "main") == 1) {
            reason = writeProblem(path);
            return OpenResult::Unwritable;
        }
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
        if (reason = foreignSchema(); !reason.empty()) {
            return OpenResult::Foreign;
        }
        const OpenResult verdict = verdictOf(createTable(deadline), reason);
        allow(kStatementBudget);
        return verdict;
    }

    // A schema error (a table of a module the game lacks, a statement that no longer parses) means
    // a file that is not the game's; busy, read-only and I/O errors never do.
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
        if ((code & 0xff) == SQLITE_ERROR || (code & 0xff) == SQLITE_INTERRUPT) {
            return OpenResult::Foreign;
        }
        return isWriteFailure(code) ? OpenResult::Unwritable : OpenResult::Unusable;
    }

    // Only a verdict other than "ok", or a corruption error, counts as corrupt: a file that is merely
    // busy must never be set aside (one still busy, or still checking, at the deadline goes
    // unchecked this launch). The full check, not quick_check: a table whose rows are out of key
    // order passes quick_check, and then a value just written cannot be found again.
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
        sqlite3_busy_timeout(db_, kFrameWaitMs);
        if (isBusy(code) || code == SQLITE_INTERRUPT) {
            return OpenResult::Ready;
        }
        if (code != SQLITE_ROW) {
            return verdictOf(code, reason);
        }
        const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
        reason = verdict ? verdict : "no verdict";
        return reason == "ok" ? OpenResult::Ready : OpenResult::Corrupt;
    }

    // What in the file is not the game's one table, as the log should name it; "" when nothing is.
    std::string foreignSchema() const
    {
        Statement schema(db_, "SELECT type, name, sql FROM sqlite_schema");
        if (!schema) {
            return lastError();
        }
        int code = sqlite3_step(schema.get());
        for (; code == SQLITE_ROW; code = sqlite3_step(schema.get())) {
            const auto text = [&](int column) {
                const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(schema.get(), column));
                return std::string(value ? value : "");
            };
            if (text(1) != "kv") {
                return "a " + text(0) + " named \"" + text(1) + "\"";
            }
            if (text(0) != "table" || text(2) != kCreateTable) {
                return "kv is a " + text(0) + " of another shape";
            }
        }
        return code == SQLITE_DONE ? "" : lastError();
    }

    int createTable(Clock::time_point deadline = Clock::now())
    {
        const std::string sql = std::string(kCreateTable).insert(13, "IF NOT EXISTS ");
        return execUntil(db_, sql.c_str(), deadline);
    }

    sqlite3* db_ = nullptr;
    Clock::time_point deadline_;
};

// Values set while another program held the file's lock, and the thread that writes them as soon
// as it lets go, on a connection of its own. The game's thread reads them from here until then.
class KeyValueStore::LateWrites {
public:
    struct Value {
        ValueType type;
        std::int64_t value;
        bool raise;
    };

    explicit LateWrites(std::string path) : path_(std::move(path)) {}
    ~LateWrites() { stop(Clock::now()); }
    LateWrites(const LateWrites&) = delete;
    LateWrites& operator=(const LateWrites&) = delete;

    bool empty() const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return values_.empty();
    }

    std::optional<Value> find(const std::string& key) const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        const auto found = values_.find(key);
        return found == values_.end() ? std::nullopt : std::optional<Value>(found->second.value);
    }

    // A later plain set replaces what waits; a raise never lowers it.
    void add(const std::string& key, Value value)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        Entry& entry = values_[key];
        if (entry.generation != 0 && entry.value.type == value.type && value.raise) {
            value.value = std::max(value.value, entry.value.value);
            value.raise = entry.value.raise;
        }
        entry = {value, ++generation_};
        startWriter();
        wake_.notify_all();
    }

    bool waitUntilWritten(Clock::time_point deadline)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        return written_.wait_until(lock, deadline, [this] { return values_.empty() || !failure_.empty(); }) &&
               values_.empty();
    }

    // Asks the writer for a last try until the deadline, and waits for it.
    void stop(Clock::time_point deadline)
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopBy_ = deadline;
            stopping_ = true;
        }
        wake_.notify_all();
        if (writer_.joinable()) {
            writer_.join();
        }
    }

    std::size_t count() const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return values_.size();
    }

private:
    struct Entry {
        Value value;
        std::uint64_t generation = 0;
    };

    void startWriter()
    {
#ifndef __EMSCRIPTEN__
        // One page, one process: a browser's store has no other program to wait for.
        if (!writer_.joinable()) {
            writer_ = std::thread([this] { writeWhenUnlocked(); });
        }
#endif
    }

    void writeWhenUnlocked()
    {
        std::unique_ptr<Database> file = Database::forWriter(path_);
        std::unique_lock<std::mutex> lock(mutex_);
        while (file) {
            wake_.wait(lock, [this] { return !values_.empty() || stopping_; });
            if (values_.empty() || (stopping_ && Clock::now() >= stopBy_)) {
                break;
            }
            const std::map<std::string, Entry> batch = values_;
            const std::optional<Clock::time_point> lastTry = stopping_ ? std::optional(stopBy_) : std::nullopt;
            lock.unlock();
            const int code = writeBatch(*file, batch, lastTry);
            lock.lock();
            if (code == SQLITE_OK) {
                forgetWritten(batch);
            } else if (!isBusy(code) && code != SQLITE_INTERRUPT) {
                failure_ = file->lastError();
                Log::write("KeyValueStore: cannot write %s (%s); %zu values stay in memory", path_.c_str(),
                           failure_.c_str(), values_.size());
                break;
            }
            written_.notify_all();
        }
        if (!file) {
            failure_ = "cannot open it again";
        }
        written_.notify_all();
    }

    // One transaction for the whole batch; SQLITE_OK when it is on disk.
    int writeBatch(Database& file, const std::map<std::string, Entry>& batch, std::optional<Clock::time_point> lastTry) const
    {
        file.waitForLocks(lastTry ? msUntil(*lastTry) : kWriterWaitMs);
        file.allow(kWriterStatementBudget);
        if (const int code = file.begin(); code != SQLITE_OK) {
            return code;
        }
        for (const auto& [key, entry] : batch) {
            if (const int code = file.write(key, entry.value.type, entry.value.value, entry.value.raise); code != SQLITE_DONE) {
                file.rollback();
                return code;
            }
        }
        const int code = file.commit();
        if (code != SQLITE_OK) {
            file.rollback();
        }
        return code;
    }

    // Values set again while the batch was written wait for the next one.
    void forgetWritten(const std::map<std::string, Entry>& batch)
    {
        for (const auto& [key, entry] : batch) {
            const auto now = values_.find(key);
            if (now != values_.end() && now->second.generation == entry.generation) {
                values_.erase(now);
            }
        }
    }

    const std::string path_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable written_;
    std::map<std::string, Entry> values_;
    std::uint64_t generation_ = 0;
    bool stopping_ = false;
    Clock::time_point stopBy_;
    std::string failure_;
    std::thread writer_;
};

KeyValueStore::KeyValueStore() : database_(Database::inMemory()), late_(std::make_unique<LateWrites>("")) {}

KeyValueStore::~KeyValueStore()
{
    close();
}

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
    std::vector<Row> salvaged;
    if (result == Database::OpenResult::Corrupt || result == Database::OpenResult::Foreign) {
        const bool foreign = result == Database::OpenResult::Foreign;
        if (foreign && database) {
            salvaged = database->salvage();
        }
        database.reset();
        if (const std::string aside = setAside(path); !aside.empty()) {
            if (foreign) {
                Log::write("KeyValueStore: %s is not this game's store (%s); kept as %s, starting over with the %zu "
                           "values it held",
                           path.c_str(), reason.c_str(), aside.c_str(), salvaged.size());
            } else {
                Log::write("KeyValueStore: %s is not a healthy database; kept as %s, starting from defaults",
                           path.c_str(), aside.c_str());
            }
        }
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
    late_ = std::make_unique<LateWrites>(path);
    for (const Row& row : salvaged) {
        writeValue(row.key, static_cast<int>(row.type), row.value);
    }
    return true;
}

void KeyValueStore::close()
{
    if (!late_->empty()) {
        late_->stop(Clock::now() + kCloseBudget);
        if (const std::size_t left = late_->count(); left > 0) {
            Log::write("KeyValueStore: %zu of this game's values could not be written to %s (another program kept it "
                       "locked)",
                       left, filePath_.c_str());
        }
    }
    late_ = std::make_unique<LateWrites>("");
    database_ = Database::inMemory();
    filePath_.clear();
}

const std::string& KeyValueStore::getFilePath() const
{
    return filePath_;
}

int KeyValueStore::getIntegerForKey(const std::string& key, int defaultValue) const
{
    const std::optional<long long> stored = readValue(key, static_cast<int>(ValueType::Integer));
    if (!stored) {
        return defaultValue;
    }
    return static_cast<int>(std::clamp<long long>(*stored, std::numeric_limits<int>::min(),
                                                  std::numeric_limits<int>::max()));
}

void KeyValueStore::setIntegerForKey(const std::string& key, int value)
{
    writeValue(key, static_cast<int>(ValueType::Integer), value);
}

bool KeyValueStore::getBoolForKey(const std::string& key, bool defaultValue) const
{
    const std::optional<long long> stored = readValue(key, static_cast<int>(ValueType::Boolean));
    return stored ? *stored != 0 : defaultValue;
}

void KeyValueStore::setBoolForKey(const std::string& key, bool value)
{
    writeValue(key, static_cast<int>(ValueType::Boolean), value ? 1 : 0);
}

bool KeyValueStore::flush()
{
    return late_->empty() && database_->checkpoint();
}

bool KeyValueStore::waitUntilWritten(std::chrono::milliseconds most)
{
    return late_->empty() || late_->waitUntilWritten(Clock::now() + most);
}

void KeyValueStore::transact(const std::function<void()>& steps)
{
    Database* file = database_.get();
    file->allow(kStatementBudget);
    const int begun = late_->empty() ? file->begin() : SQLITE_BUSY;
    if (begun != SQLITE_OK && !isBusy(begun)) {
        Log::write("KeyValueStore: cannot start a transaction on %s (%s); writing without one",
                   filePath_.empty() ? "memory" : filePath_.c_str(), file->lastError().c_str());
        steps();
        return;
    }
    // Locked: the steps read what is known and their sets wait for the writer. A set that meets a
    // lock or its time budget inside has the whole transaction wait the same way.
    const bool locked = begun != SQLITE_OK;
    inTransaction_ = true;
    holdingTransaction_ = locked;
    readInTransaction_.clear();
    setInTransaction_.clear();
    steps();
    inTransaction_ = false;
    const bool hold = holdingTransaction_;
    holdingTransaction_ = false;
    // A failed set inside has already moved the values to memory, and closing the file rolled back.
    if (database_.get() != file) {
        return;
    }
    if (hold) {
        if (!locked) {
            file->rollback();
        }
        holdTransactionsSets();
        return;
    }
    file->allow(kStatementBudget);
    const int committed = file->commit();
    if (committed == SQLITE_OK) {
        return;
    }
    file->rollback();
    if (isBusy(committed)) {
        holdTransactionsSets();
        return;
    }
    Log::write("KeyValueStore: cannot commit to %s (%s); keeping values in memory", filePath_.c_str(),
               file->lastError().c_str());
    std::unique_ptr<Database> memory = Database::inMemory();
    file->copyRowsInto(*memory);
    for (const auto& [key, typed] : setInTransaction_) {
        memory->write(key, static_cast<ValueType>(typed.first), typed.second);
    }
    database_ = std::move(memory);
    filePath_.clear();
}

// The sets of a transaction that could not take the lock (or commit), for the writer. An integer
// set above what the transaction read of it (nothing counts as lowest) is a raise.
void KeyValueStore::holdTransactionsSets()
{
    for (const auto& [key, typed] : setInTransaction_) {
        const auto read = readInTransaction_.find(key);
        const bool raise = typed.first == static_cast<int>(ValueType::Integer) && read != readInTransaction_.end() &&
                           typed.second > read->second;
        holdUntilUnlocked(key, typed.first, typed.second, raise);
    }
}

// A value waiting for a locked file is the newest; a file too busy to read gives the default.
std::optional<long long> KeyValueStore::readValue(const std::string& key, int type) const
{
    std::optional<long long> value;
    if (const std::optional<LateWrites::Value> waiting = late_->find(key)) {
        value = waiting->type == static_cast<ValueType>(type) ? std::optional<long long>(waiting->value) : std::nullopt;
    } else {
        database_->allow(kStatementBudget);
        value = database_->read(key, static_cast<ValueType>(type));
    }
    if (inTransaction_ && type == static_cast<int>(ValueType::Integer)) {
        readInTransaction_[key] = value.value_or(std::numeric_limits<long long>::min());
    }
    return value;
}

// A file that stops taking writes (disk full, folder made read-only) hands its values to memory;
// one locked by another program keeps them until it lets go.
void KeyValueStore::writeValue(const std::string& key, int type, long long value)
{
    const auto valueType = static_cast<ValueType>(type);
    if (inTransaction_) {
        setInTransaction_[key] = {type, value};
    }
    if (holdingTransaction_) {
        return;
    }
    if (!late_->empty()) {
        holdUntilUnlocked(key, type, value, false);
        return;
    }
    database_->allow(kStatementBudget);
    const int code = database_->write(key, valueType, value);
    if (code == SQLITE_DONE) {
        return;
    }
    if (isBusy(code) || code == SQLITE_INTERRUPT) {
        holdUntilUnlocked(key, type, value, false);
        return;
    }
    moveToMemory(key, type, value);
}

void KeyValueStore::holdUntilUnlocked(const std::string& key, int type, long long value, bool raise)
{
    if (inTransaction_) {
        // The whole transaction waits, with what it read, once it ends.
        holdingTransaction_ = true;
        return;
    }
    if (late_->empty()) {
        Log::write("KeyValueStore: %s is locked by another program; this game's values are written as soon as it "
                   "lets go",
                   filePath_.c_str());
    }
    late_->add(key, {static_cast<ValueType>(type), value, raise});
}

void KeyValueStore::moveToMemory(const std::string& key, int type, long long value)
{
    Log::write("KeyValueStore: cannot write \"%s\" to %s (%s); keeping values in memory", key.c_str(),
               filePath_.empty() ? "memory" : filePath_.c_str(), database_->lastError().c_str());
    std::unique_ptr<Database> memory = Database::inMemory();
    database_->copyRowsInto(*memory);
    memory->write(key, static_cast<ValueType>(type), value);
    database_ = std::move(memory);
    filePath_.clear();
}

}  // namespace engine
