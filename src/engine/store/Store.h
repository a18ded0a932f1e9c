#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>

struct sqlite3;

namespace engine {

// The player's saved progress: typed values (int, float, text) by key, kept in one SQLite file.
//
// All values live in memory. Set*() and DeleteKey() change only memory, and reads see them at
// once. Flush() writes every change since the previous flush in one transaction, so a killed
// process leaves either all of them on disk or none.
//
// The destructor does NOT flush: the game decides when progress is committed, and whatever was
// not flushed is lost exactly as it would be in a crash.
//
// The save file never stops the game: a damaged file is moved aside (never deleted) and a fresh
// one started; a location that cannot be used at all gives an in-memory store. Both are reported
// with one line on stderr. Not thread-safe.
class Store {
public:
    // The progress file inside a data folder.
    static std::filesystem::path FileIn(const std::filesystem::path& dir);

    // Opens the store at `file`, creating it and any missing parent folders. Never returns null.
    static std::unique_ptr<Store> Open(const std::filesystem::path& file);
    // A store whose values last only as long as the object.
    static std::unique_ptr<Store> OpenInMemory();

    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // A key is read with the type it was written with: a missing key or one holding another type
    // gives `def`. Reads never write anything.
    int GetInt(const std::string& key, int def) const;
    float GetFloat(const std::string& key, float def) const;
    std::string GetString(const std::string& key, const std::string& def) const;
    bool HasKey(const std::string& key) const;

    // Setting a key replaces its value, whatever type it had.
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);
    void DeleteKey(const std::string& key);

    // Writes all pending changes in one transaction (an in-memory store just marks them done). On
    // failure prints why to stderr, keeps the changes pending so a later call can retry, and
    // returns false.
    bool Flush();
    bool HasUnflushedChanges() const;
    // False when values are kept only in memory, by request or because the file was unusable.
    bool IsPersistent() const;
    // True when a file was asked for but progress cannot be written to it this session (the
    // location is unusable, the file read-only, or another copy of the game holds the folder):
    // every Flush() then fails, so that nobody is told progress was kept.
    bool CannotSave() const { return cannotSave_; }

private:
    // Stored in the file: never renumber.
    enum class Kind : std::int64_t { Int = 0, Float = 1, Text = 2 };
    struct Value {
        Kind kind;
        std::int64_t number; // the int, or the float's bit pattern
        std::string text;
    };
    // ReadOnly: the values are loaded, but nothing can be written.
    enum class Attach { Ready, ReadOnly, Damaged, Unusable };

    explicit Store(std::filesystem::path file);

    static Attach FromSqlite(sqlite3* db, int rc, std::string& reason);
    Attach Connect(std::string& reason, bool readOnly);
    bool TakeFolderLock();
    Attach Examine(std::string& reason);
    Attach CheckSchema(std::string& reason, bool& empty);
    Attach Load(std::string& reason);
    std::optional<std::filesystem::path> SetAside(std::string& error) const;
    bool WritePending(std::string& error);
    const Value* Find(const std::string& key, Kind kind) const;
    void Put(const std::string& key, Value value);

    std::filesystem::path file_;
    std::unique_ptr<sqlite3, int (*)(sqlite3*)> db_;
    std::unordered_map<std::string, Value> values_;
    std::set<std::string> pending_; // keys changed since the last flush, set or deleted
    bool cannotSave_ = false;
    // Held while the store lives: two copies of the game on one folder would overwrite each
    // other's progress.
    int folderLock_ = -1;
};

} // namespace engine
