/*
 * Keeps typed values in a memory map and mirrors them to one SQLite file. Opening checks the file,
 * loads its rows into values_ and sets up the journal; a damaged file is renamed and a second
 * connection starts a fresh one, while an unusable one leaves the store without a database.
 * Setters change values_ and note the key in pending_, and a flush writes the current state of the
 * noted keys in one transaction. Getters are answered from values_ alone.
 */
#include "engine/store/Store.h"

#include "engine/core/Log.h"

#include <sqlite3.h>

#include <array>
#include <bit>
#include <ctime>
#include <limits>
#include <system_error>
#include <utility>
#include <vector>

namespace engine {

namespace fs = std::filesystem;

namespace {

// Load() checks ints against the 32 bit limits and GetInt() then casts to int, so the two widths
// must agree.
static_assert(sizeof(int) == 4, "values are stored as 32 bit ints");

constexpr const char* kFileName = "progress.db";
// Bump when the table changes, and teach CheckSchema() to migrate files of the older versions.
constexpr int kSchemaVersion = 1;
constexpr int kBusyTimeoutMs = 2000;
// SQLite keeps part of a database in these files next to it, so they move with it.
constexpr std::array<const char*, 3> kSideSuffixes = {"-wal", "-shm", "-journal"};

using Statement = std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)>;

// Gives null when the SQL does not compile; callers then take the cause from sqlite3_errcode(),
// before using the connection for anything else.
Statement Prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    return Statement(stmt, sqlite3_finalize);
}

// Runs a query for one value; on SQLITE_OK `stmt` rests on its first row, or is null if none.
int QueryRow(sqlite3* db, const char* sql, Statement& stmt) {
    stmt = Prepare(db, sql);
    if (!stmt) {
        return sqlite3_errcode(db);
    }
    const int rc = sqlite3_step(stmt.get());
    if (rc == SQLITE_DONE) {
        stmt.reset();
    }
    // A row and an empty result both count as success; other codes, such as a busy database, pass
    // through.
    return rc == SQLITE_ROW || rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int QueryText(sqlite3* db, const char* sql, std::string& out) {
    Statement stmt(nullptr, sqlite3_finalize);
    const int rc = QueryRow(db, sql, stmt);
    const auto* text =
        stmt ? reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 0)) : nullptr;
    // The text belongs to the statement and dies with it on return, so it is copied here. No row
    // and an SQL NULL both give an empty string.
    out = text ? text : "";
    return rc;
}

int QueryInt(sqlite3* db, const char* sql, std::int64_t& out) {
    Statement stmt(nullptr, sqlite3_finalize);
    const int rc = QueryRow(db, sql, stmt);
    // No row and a failed query both give 0, so callers must look at the code before the value.
    out = stmt ? sqlite3_column_int64(stmt.get(), 0) : 0;
    return rc;
}

bool IsDamage(int rc) {
    // The low byte of an extended code is its primary code: SQLITE_CORRUPT_INDEX, 779, masks to
    // 11, which is SQLITE_CORRUPT.
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

fs::path WithSuffix(const fs::path& path, const std::string& suffix) {
    fs::path result = path;
    // Appends with no separator, so "progress.db" and "-wal" give "progress.db-wal"; operator/
    // would name a file inside a folder instead.
    result += suffix;
    return result;
}

bool Exists(const fs::path& path) {
    std::error_code ec;
    // The link itself is examined, not its target, so a dangling symlink still counts as an
    // occupied name.
    return fs::exists(fs::symlink_status(path, ec));
}

// Messages go out as one line each; SQLite's own texts and keys may hold line breaks.
std::string OneLine(std::string text) {
    for (char& c : text) {
        if (c == '\n' || c == '\r') {
            c = ' ';
        }
    }
    return text;
}

std::string UtcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    std::array<char, 32> text{};
    // The stamp takes 15 characters, so it fits the buffer with its terminator.
    std::strftime(text.data(), text.size(), "%Y%m%d-%H%M%S", &utc);
    return text.data();
}

} // namespace

// The handle starts null and is filled by Connect(); a null handle is what marks a store as
// memory-only.
Store::Store(fs::path file) : file_(std::move(file)), db_(nullptr, sqlite3_close) {}

Store::~Store() = default;

fs::path Store::FileIn(const fs::path& dir) {
    return dir / kFileName;
}

std::unique_ptr<Store> Store::OpenInMemory() {
    return std::unique_ptr<Store>(new Store({}));
}

std::unique_ptr<Store> Store::Open(const fs::path& file) {
    std::unique_ptr<Store> store(new Store(file));
    std::string reason;
    std::error_code ec;
    if (file.has_parent_path()) {
        fs::create_directories(file.parent_path(), ec);
    }
    // Keeps this value when the folder cannot be created, so no connection is tried and the last
    // branch takes over.
    Attach result = Attach::Unusable;
    if (ec) {
        reason = "cannot create its folder: " + ec.message();
    } else {
        result = store->Connect(reason);
    }

    if (result == Attach::Damaged) {
        std::string error;
        if (auto aside = store->SetAside(error)) {
            LogLine(LogLevel::Warning)
                << "[store] moved unreadable save file " << file.string() << " to "
                << aside->string() << " (" << OneLine(reason) << "); starting with empty progress";
            // The old name is free now, so this connection creates an empty database. It is the
            // only retry: any result but Ready ends in the memory-only branch below.
            result = store->Connect(reason);
        } else {
            reason += "; could not move it aside: " + error;
            result = Attach::Unusable;
        }
    }

    if (result != Attach::Ready) {
        LogLine(LogLevel::Error) << "[store] cannot use save file " << file.string() << " ("
                                 << OneLine(reason) << "); progress will not be kept this session";
        store->db_.reset();
    }
    return store;
}

// Turns an SQLite error into a reason and a verdict. The message is the connection's latest one,
// so this must run before another call on the same handle. With no handle at all, the text comes
// from the code.
Store::Attach Store::FromSqlite(sqlite3* db, int rc, std::string& reason) {
    reason = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return IsDamage(rc) ? Attach::Damaged : Attach::Unusable;
}

Store::Attach Store::Connect(std::string& reason) {
    sqlite3* raw = nullptr;
    const int opened =
        sqlite3_open_v2(file_.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    db_.reset(raw); // a failed open still returns a handle to close
    Attach result = opened == SQLITE_OK ? Examine(reason) : FromSqlite(raw, opened, reason);
    if (result != Attach::Ready) {
        // The handle has to be closed before SetAside() renames the file. Values go too, because
        // Load() may have succeeded before a later step failed, such as the switch to WAL.
        db_.reset();
        values_.clear();
    }
    return result;
}

Store::Attach Store::Examine(std::string& reason) {
    sqlite3* db = db_.get();
    // Until the file is known to be ours, closing it must leave it and its log as they were:
    // by default SQLite checkpoints on close and deletes the log, which may hold the only copy of
    // the last flushes.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // A locked file is waited for up to 2000 ms. If it stays locked, the busy code counts as
    // unusable, not damaged, so a file in use elsewhere is not moved aside.
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // SQLite may open a write-protected file read-only even when asked for read and write, so a
    // successful open does not prove that a flush can work.
    if (sqlite3_db_readonly(db, "main") == 1) {
        reason = "the file is read-only";
        return Attach::Unusable;
    }

    // Everything up to Load() only reads, so a file set aside keeps its original bytes.
    std::string check;
    if (int rc = QueryText(db, "PRAGMA quick_check", check); rc != SQLITE_OK) {
        return FromSqlite(db, rc, reason);
    }
    // A sound file answers with the single row "ok". Otherwise the first row describes a problem,
    // and that row alone becomes the reason.
    if (check != "ok") {
        reason = "integrity check failed: " + check;
        return Attach::Damaged;
    }
    bool empty = false;
    if (Attach result = CheckSchema(reason, empty); result != Attach::Ready) {
        return result;
    }
    // A new database has no entries table yet, so selecting from it would fail.
    if (!empty) {
        if (Attach result = Load(reason); result != Attach::Ready) {
            return result;
        }
    }

    // WAL with synchronous=FULL: every commit fsyncs the log before returning, so a flush that
    // succeeded survives a killed process and a power cut alike (NORMAL only the former), and the
    // main file is not touched until a checkpoint, so a crash mid-write cannot tear it. Where WAL
    // is unavailable SQLite keeps its rollback journal, which FULL makes just as durable.
    std::string mode;
    if (int rc = QueryText(db, "PRAGMA journal_mode=WAL", mode); rc != SQLITE_OK) {
        return FromSqlite(db, rc, reason);
    }
    if (int rc = sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
        rc != SQLITE_OK) {
        return FromSqlite(db, rc, reason);
    }
    // The table and its version are committed together. A table left with version 0 would be taken
    // for some other database by CheckSchema() at the next start.
    if (empty) {
        // No type on `value`, so each value keeps the storage class it was bound with (text "42"
        // must not turn into an integer).
        const int rc = sqlite3_exec(db,
                                    "BEGIN;"
                                    "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL,"
                                    " kind INTEGER NOT NULL, value NOT NULL);"
                                    "PRAGMA user_version=1;"
                                    "COMMIT;",
                                    nullptr, nullptr, nullptr);
        static_assert(kSchemaVersion == 1, "update the user_version written above");
        if (rc != SQLITE_OK) {
            // The message is taken before the rollback, which would replace it.
            const Attach result = FromSqlite(db, rc, reason);
            // sqlite3_exec stops at the first failing statement, so BEGIN may have run without its
            // COMMIT. Autocommit is 0 just while a transaction is open.
            if (sqlite3_get_autocommit(db) == 0) {
                sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            }
            return result;
        }
    }
    // From here a close may checkpoint and remove the log as usual.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return Attach::Ready;
}

Store::Attach Store::CheckSchema(std::string& reason, bool& empty) {
    sqlite3* db = db_.get();
    std::int64_t version = 0;
    if (int rc = QueryInt(db, "PRAGMA user_version", version); rc != SQLITE_OK) {
        return FromSqlite(db, rc, reason);
    }
    // Version 0 is SQLite's default. With no objects in the schema the file is new; with some,
    // another program made it, and it is treated as damaged so that it is moved aside rather than
    // written to.
    if (version == 0) {
        std::int64_t objects = 0;
        if (int rc = QueryInt(db, "SELECT count(*) FROM sqlite_master", objects); rc != SQLITE_OK) {
            return FromSqlite(db, rc, reason);
        }
        if (objects != 0) {
            reason = "it holds some other database";
            return Attach::Damaged;
        }
        empty = true;
        return Attach::Ready;
    }
    if (version != kSchemaVersion) {
        reason = "unknown schema version " + std::to_string(version);
        return Attach::Damaged;
    }

    // Gives one row per column, with the name at index 1, and no rows for a missing table. A
    // missing table therefore fails the comparison below, as do extra, renamed or reordered
    // columns.
    Statement columns = Prepare(db, "PRAGMA table_info(entries)");
    if (!columns) {
        return FromSqlite(db, sqlite3_errcode(db), reason);
    }
    std::vector<std::string> names;
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(columns.get())) == SQLITE_ROW) {
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(columns.get(), 1));
        names.emplace_back(name ? name : "");
    }
    // The loop also stops on an error, which must not be mistaken for a short column list.
    if (rc != SQLITE_DONE) {
        return FromSqlite(db, rc, reason);
    }
    if (names != std::vector<std::string>{"key", "kind", "value"}) {
        reason = "its entries table has the wrong columns";
        return Attach::Damaged;
    }
    return Attach::Ready;
}

Store::Attach Store::Load(std::string& reason) {
    sqlite3* db = db_.get();
    Statement rows = Prepare(db, "SELECT key, kind, value FROM entries");
    if (!rows) {
        return FromSqlite(db, sqlite3_errcode(db), reason);
    }
    sqlite3_stmt* row = rows.get();

    // Rows gather in a local map, so values_ changes only after every row has passed.
    std::unordered_map<std::string, Value> loaded;
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(row)) == SQLITE_ROW) {
        // Declared column types do not bind SQLite: a TEXT key can still hold a blob, and an
        // INTEGER kind can hold text.
        if (sqlite3_column_type(row, 0) != SQLITE_TEXT ||
            sqlite3_column_type(row, 1) != SQLITE_INTEGER) {
            reason = "it has an entry with a malformed key or kind";
            return Attach::Damaged;
        }
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
        // The byte count keeps keys with embedded zero bytes whole. It is asked for after the
        // text, so it measures the UTF-8 form.
        std::string key(keyText, static_cast<std::size_t>(sqlite3_column_bytes(row, 0)));

        // The enum has a fixed 64 bit base, so any stored number can be cast. A kind of 7 matches
        // no case below, leaves valid false and marks the file as damaged.
        const auto kind = static_cast<Kind>(sqlite3_column_int64(row, 1));
        // Read before any value is fetched, since fetching can convert the column and leave its
        // reported type undefined.
        const int type = sqlite3_column_type(row, 2);
        const std::int64_t number = sqlite3_column_int64(row, 2);
        Value value{kind, 0, {}};
        bool valid = false;
        switch (kind) {
        case Kind::Int:
            // 2147483648 is one above the largest int and is rejected here rather than wrapped by
            // the cast in GetInt().
            valid = type == SQLITE_INTEGER && number >= std::numeric_limits<std::int32_t>::min() &&
                    number <= std::numeric_limits<std::int32_t>::max();
            value.number = number;
            break;
        case Kind::Float:
            // Floats are stored as unsigned bit patterns: 1.0f is 1065353216 and -0.0f is
            // 2147483648, so a negative number cannot be one.
            valid = type == SQLITE_INTEGER && number >= 0 &&
                    number <= std::numeric_limits<std::uint32_t>::max();
            value.number = number;
            break;
        case Kind::Text:
            if (type == SQLITE_TEXT) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 2));
                value.text.assign(text, static_cast<std::size_t>(sqlite3_column_bytes(row, 2)));
                valid = true;
            }
            break;
        }
        if (!valid) {
            reason = "it has a malformed value for key '" + key + "'";
            return Attach::Damaged;
        }
        loaded.emplace(std::move(key), std::move(value));
    }
    // Without this test a read error halfway would pass for a smaller but complete save.
    if (rc != SQLITE_DONE) {
        return FromSqlite(db, rc, reason);
    }
    values_ = std::move(loaded);
    return Attach::Ready;
}

std::optional<fs::path> Store::SetAside(std::string& error) const {
    const std::string base = ".damaged-" + UtcStamp();
    std::optional<fs::path> aside;
    // The first try has no number and the second ends in "-2", up to "-999", so several files set
    // aside within one second get different names.
    for (int n = 1; n < 1000 && !aside; ++n) {
        fs::path candidate = WithSuffix(file_, n == 1 ? base : base + "-" + std::to_string(n));
        bool taken = Exists(candidate);
        // The side names must be free as well: the renames below could replace such files, or
        // SQLite could pair a foreign log with the moved database.
        for (const char* suffix : kSideSuffixes) {
            taken = taken || Exists(WithSuffix(candidate, suffix));
        }
        if (!taken) {
            aside = std::move(candidate);
        }
    }
    if (!aside) {
        error = "no free name to move it to";
        return std::nullopt;
    }

    // Side files first: a log left behind would be replayed into the fresh file. They keep their
    // suffix so SQLite pairs them with the moved file if someone opens it.
    std::error_code ec;
    for (const char* suffix : kSideSuffixes) {
        const fs::path side = WithSuffix(file_, suffix);
        if (Exists(side)) {
            fs::rename(side, WithSuffix(*aside, suffix), ec);
            if (ec) {
                error = ec.message();
                return std::nullopt;
            }
        }
    }
    // The main file moves last, so a failed side file returns early with the database still under
    // its own name.
    fs::rename(file_, *aside, ec);
    if (ec) {
        error = ec.message();
        return std::nullopt;
    }
    return aside;
}

const Store::Value* Store::Find(const std::string& key, Kind kind) const {
    const auto it = values_.find(key);
    // A value of another kind counts as missing. The pointer leads into values_ and is good until
    // that key is erased or the map is replaced.
    return it != values_.end() && it->second.kind == kind ? &it->second : nullptr;
}

// pending_ holds keys rather than a history, so three sets of one key before a flush cost one
// write, of the last value.
void Store::Put(const std::string& key, Value value) {
    values_.insert_or_assign(key, std::move(value));
    pending_.insert(key);
}

int Store::GetInt(const std::string& key, int def) const {
    const Value* value = Find(key, Kind::Int);
    return value ? static_cast<int>(value->number) : def;
}

float Store::GetFloat(const std::string& key, float def) const {
    const Value* value = Find(key, Kind::Float);
    // Reverses the bit cast of SetFloat(). The narrowing loses nothing, as SetFloat() and Load()
    // both keep number within 32 unsigned bits.
    return value ? std::bit_cast<float>(static_cast<std::uint32_t>(value->number)) : def;
}

std::string Store::GetString(const std::string& key, const std::string& def) const {
    const Value* value = Find(key, Kind::Text);
    return value ? value->text : def;
}

bool Store::HasKey(const std::string& key) const {
    // Any kind counts, so this can be true while a getter of another type still returns its
    // default.
    return values_.contains(key);
}

void Store::SetInt(const std::string& key, int value) {
    Put(key, {Kind::Int, value, {}});
}

void Store::SetFloat(const std::string& key, float value) {
    // By bit pattern, so -0, NaN payloads and denormals come back exactly.
    Put(key, {Kind::Float, std::bit_cast<std::uint32_t>(value), {}});
}

void Store::SetString(const std::string& key, const std::string& value) {
    Put(key, {Kind::Text, 0, value});
}

void Store::DeleteKey(const std::string& key) {
    // Deleting an absent key leaves nothing to flush. A key set and deleted between two flushes
    // stays pending, and its DELETE may simply match no row.
    if (values_.erase(key) != 0) {
        pending_.insert(key);
    }
}

bool Store::HasUnflushedChanges() const {
    return !pending_.empty();
}

bool Store::IsPersistent() const {
    return db_ != nullptr;
}

bool Store::Flush() {
    if (pending_.empty()) {
        return true;
    }
    if (!db_) {
        pending_.clear();
        return true;
    }
    std::string error;
    if (!WritePending(error)) {
        // There may be nothing to roll back: BEGIN itself can fail, and SQLite ends the
        // transaction on its own after some errors, such as a full disk.
        if (sqlite3_get_autocommit(db_.get()) == 0) {
            sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        }
        LogLine(LogLevel::Error) << "[store] could not save progress to " << file_.string() << " ("
                                 << OneLine(error) << "); keeping " << pending_.size()
                                 << " unsaved changes for the next flush";
        return false;
    }
    // Cleared only after the commit; doing it earlier would drop the keys that a failed flush has
    // to retry.
    pending_.clear();
    return true;
}

bool Store::WritePending(std::string& error) {
    sqlite3* db = db_.get();
    // Must be called straight after the failing call, because it reads the connection's latest
    // error.
    auto failed = [&] {
        error = sqlite3_errmsg(db);
        return false;
    };

    // IMMEDIATE takes the write lock at once, so a competing writer shows up here, after the busy
    // timeout, and not partway through the keys.
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        return failed();
    }
    Statement put =
        Prepare(db, "INSERT OR REPLACE INTO entries(key, kind, value) VALUES(?1, ?2, ?3)");
    Statement remove = Prepare(db, "DELETE FROM entries WHERE key = ?1");
    if (!put || !remove) {
        return failed();
    }

    for (const std::string& key : pending_) {
        const auto it = values_.find(key);
        // A pending key that is gone from values_ was deleted. Setting "coins" to 5 and then
        // deleting it runs only the DELETE; setting it again afterwards runs only the INSERT.
        sqlite3_stmt* stmt = it == values_.end() ? remove.get() : put.get();
        // A statement that has been stepped refuses new bindings until it is reset; on its first
        // use this changes nothing.
        sqlite3_reset(stmt);
        // SQLITE_STATIC makes SQLite keep the pointer without copying. The key lives in pending_
        // and the text in values_, and neither may change until the statements are finalized.
        int rc = sqlite3_bind_text64(stmt, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
        if (it != values_.end()) {
            const Value& value = it->second;
            if (rc == SQLITE_OK) {
                rc = sqlite3_bind_int64(stmt, 2, static_cast<std::int64_t>(value.kind));
            }
            if (rc == SQLITE_OK) {
                rc = value.kind == Kind::Text
                         ? sqlite3_bind_text64(stmt, 3, value.text.data(), value.text.size(),
                                               SQLITE_STATIC, SQLITE_UTF8)
                         : sqlite3_bind_int64(stmt, 3, value.number);
            }
        }
        if (rc != SQLITE_OK || sqlite3_step(stmt) != SQLITE_DONE) {
            return failed();
        }
    }
    // Finalizing first leaves no statement of this batch open when the transaction commits.
    put.reset();
    remove.reset();

    // A commit can fail with the transaction still open, for example on a busy database; Flush()
    // then rolls it back and the keys stay pending.
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        return failed();
    }
    return true;
}

} // namespace engine
