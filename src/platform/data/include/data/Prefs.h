#pragma once
// Persistent preferences: typed key-value entries in DATA_DIR/prefs.db (SQLite, WAL, fsync per write).
// A damaged file is moved aside and a fresh store starts; an unusable folder falls back to memory.
// Reads never fail: a missing key, or a key stored with another type, gives the default.
// See docs/preferences.md.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

struct sqlite3;

namespace ov {

/// One stored value; the alternative is the type it was written with.
using PrefValue = std::variant<int, float, std::string>;

class Prefs {
public:
    /// Opens or creates dataDir/prefs.db, creating the folder when needed. Never throws.
    explicit Prefs(std::filesystem::path dataDir);
    ~Prefs();
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    /// The stored integer, or def when the key is missing or holds a float or string.
    int GetInt(const std::string& key, int def = 0) const;
    /// The stored float, or def when the key is missing or holds an integer or string.
    float GetFloat(const std::string& key, float def = 0) const;
    /// The stored string, or def when the key is missing or holds a number.
    std::string GetString(const std::string& key, const std::string& def = "") const;
    /// The same, but a value longer than MAXBYTES is not read: it gives def, with a warning.
    std::string GetString(const std::string& key, const std::string& def, size_t maxBytes) const;

    /// Each write is its own committed transaction; a key written with another type changes type.
    void SetInt(const std::string& key, int v);
    void SetFloat(const std::string& key, float v);
    void SetString(const std::string& key, const std::string& v);
    /// Writes every entry in one transaction, synced once: after a crash at any point the store
    /// holds all of them or none.
    void SetAll(const std::vector<std::pair<std::string, PrefValue>>& entries);
    /// Crash tests: called inside SetAll after each entry is written, before the commit.
    std::function<void(size_t written)> afterEntryWrittenForTests;

    /// Writes from here to the matching EndGroup are kept and then stored in one transaction, as
    /// SetAll stores them; reads in between see them. Groups nest: the outermost one commits.
    /// PrefsTransaction opens and closes one around a scope.
    void BeginGroup();
    void EndGroup();

    /// True when the key holds a value of any type.
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();

    /// Every stored entry as (key, value) where value is a variant<int, float, std::string>, sorted by key.
    std::vector<std::pair<std::string, PrefValue>> All() const;

    /// dataDir/prefs.db, also when the store had to fall back to memory.
    const std::filesystem::path& Path() const;
    /// True when nothing written now survives the process (the file could not be used).
    bool IsInMemory() const;

private:
    std::optional<PrefValue> Read(const std::string& key) const;
    void Write(const std::string& key, const PrefValue& value);
    /// One INSERT OR REPLACE; the caller holds the lock. False (after reporting) on failure.
    bool WriteLocked(const std::string& key, const PrefValue& value);
    void Execute(const char* sql, const std::string* key, const char* what);
    void ReportFailure(const char* what, const std::string& key, int rc) const;
    void ReportSuccess() const;

    std::filesystem::path path_;
    sqlite3* db_ = nullptr;
    bool inMemory_ = false;
    // Made by this run and not written to since: closing it needs no disk sync either.
    bool freshAndUnwritten_ = false;
    mutable std::mutex mutex_;
    // A failing disk would otherwise repeat the same line on every call.
    mutable bool failing_ = false;
    int groupDepth_ = 0;
    std::vector<std::pair<std::string, PrefValue>> grouped_;
    // Integers and missing keys as last read, until the next write or delete of any key: the
    // game asks some of them every fixed step (the thrust setting). Failed reads are not kept.
    mutable std::unordered_map<std::string, std::optional<PrefValue>> keptReads_;
};

}  // namespace ov
