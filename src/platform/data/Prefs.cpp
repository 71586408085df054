#include "data/Prefs.h"

// Index
// - Stmt: prepared statement that finalizes itself
// - Opening: open, check, create the table; classify failures as "damaged file" or "cannot use"
// - Moving a damaged file aside (with its -wal and -shm files)
// - Prefs: constructor falls back damaged -> fresh -> memory; typed reads and writes

#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <ctime>
#include <fstream>
#include <limits>
#include <string_view>
#include <system_error>

#include "base/Log.h"
#ifdef __EMSCRIPTEN__
#include "web/BrowserStorage.h"
#endif

namespace ov {
namespace {

namespace fs = std::filesystem;

// Stored in the kind column; the numbers are part of the file format.
enum Kind : int { kKindInt = 1, kKindFloat = 2, kKindString = 3 };

constexpr int kSchemaVersion = 1;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs("
    "key TEXT PRIMARY KEY NOT NULL, "
    "kind INTEGER NOT NULL CHECK(kind IN (1, 2, 3)), "
    "ival INTEGER, fval REAL, sval TEXT) WITHOUT ROWID";

// Every statement the store runs must be able to read these columns.
constexpr const char* kProbeColumns = "SELECT key, kind, ival, fval, sval FROM prefs LIMIT 0";

std::string Describe(sqlite3* db, int rc) {
    std::string text = sqlite3_errstr(rc);
    if (db != nullptr) {
        const char* msg = sqlite3_errmsg(db);
        if (msg != nullptr && text != msg) text.append(": ").append(msg);
    }
    return text;
}

// The file itself is bad (as opposed to the folder, the disk or a lock).
bool IsDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

class Stmt {
public:
    Stmt(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    ~Stmt() {
        // The statement's error was already read from its step; finalize only repeats it.
        if (stmt_ != nullptr) (void)sqlite3_finalize(stmt_);
    }
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;

    bool Ok() const { return rc_ == SQLITE_OK || rc_ == SQLITE_ROW || rc_ == SQLITE_DONE; }
    int Rc() const { return rc_; }

    // A failed bind is kept as the statement's error, so Step() reports it.
    bool BindText(int i, std::string_view v) {
        return Ok() && Keep(sqlite3_bind_text64(stmt_, i, v.data(), v.size(), SQLITE_TRANSIENT, SQLITE_UTF8));
    }
    bool BindInt(int i, long long v) { return Ok() && Keep(sqlite3_bind_int64(stmt_, i, v)); }
    bool BindDouble(int i, double v) { return Ok() && Keep(sqlite3_bind_double(stmt_, i, v)); }
    bool BindNull(int i) { return Ok() && Keep(sqlite3_bind_null(stmt_, i)); }

    /// SQLITE_ROW, SQLITE_DONE or an error code (also kept in Rc()).
    int Step() {
        if (!Ok()) return rc_;
        rc_ = sqlite3_step(stmt_);
        return rc_;
    }

    int Type(int col) const { return sqlite3_column_type(stmt_, col); }
    long long Int(int col) const { return sqlite3_column_int64(stmt_, col); }
    double Double(int col) const { return sqlite3_column_double(stmt_, col); }
    std::string Text(int col) const {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, col));
        const int n = sqlite3_column_bytes(stmt_, col);
        return p != nullptr ? std::string(p, static_cast<size_t>(n)) : std::string();
    }

private:
    bool Keep(int rc) {
        if (rc != SQLITE_OK) rc_ = rc;
        return rc == SQLITE_OK;
    }

    sqlite3_stmt* stmt_ = nullptr;
    int rc_ = SQLITE_OK;
};

// Runs a statement to its end; returns the first row's first column as text when asked.
int RunToEnd(sqlite3* db, const char* sql, std::string* firstValue = nullptr) {
    Stmt s(db, sql);
    bool first = true;
    while (s.Step() == SQLITE_ROW) {
        if (first && firstValue != nullptr) *firstValue = s.Text(0);
        first = false;
    }
    return s.Rc() == SQLITE_DONE ? SQLITE_OK : s.Rc();
}

// Reads the columns kind, ival, fval, sval starting at `first`; nothing for rows of no known kind.
std::optional<PrefValue> Decode(const Stmt& s, int first) {
    switch (s.Int(first)) {
        case kKindInt: {
            const long long v = s.Int(first + 1);
            // Only a hand-edited file can hold more; such a value is not an int of ours.
            if (v < INT_MIN || v > INT_MAX) return std::nullopt;
            return PrefValue(static_cast<int>(v));
        }
        case kKindFloat:
            // SQLite stores NaN as NULL.
            if (s.Type(first + 2) == SQLITE_NULL) return PrefValue(std::numeric_limits<float>::quiet_NaN());
            return PrefValue(static_cast<float>(s.Double(first + 2)));
        case kKindString:
            return PrefValue(s.Text(first + 3));
        default:
            return std::nullopt;
    }
}

enum class Opened { Ok, Damaged, Unusable, ReadOnly };

struct OpenResult {
    Opened status = Opened::Unusable;
    std::string reason;
};

void CloseQuietly(sqlite3*& db) {
    if (db == nullptr) return;
    const int rc = sqlite3_close(db);
    if (rc != SQLITE_OK) Log::Warning("Prefs: closing the database failed: " + Describe(db, rc));
    db = nullptr;
}

OpenResult Fail(sqlite3*& db, int rc, const std::string& step) {
    OpenResult r;
    r.status = IsDamage(rc) ? Opened::Damaged : Opened::Unusable;
    r.reason = step + ": " + Describe(db, rc);
    CloseQuietly(db);
    return r;
}

// A file of another kind is refused before SQLite touches it: SQLite would otherwise delete or
// rewrite its -wal file on close, and that belongs to what gets moved aside intact.
bool HasForeignHeader(const std::string& name) {
    std::error_code ec;
    const auto size = fs::file_size(name, ec);
    if (ec || size == 0) return false;  // missing or empty: SQLite makes a new database there
    std::ifstream in(name, std::ios::binary);
    if (!in.is_open()) return false;  // unreadable is not damaged: SQLite names the real cause
    char header[16] = {};
    if (!in.read(header, sizeof header)) return true;  // shorter than any database
    return std::string_view(header, sizeof header) != std::string_view("SQLite format 3\0", 16);
}

// Opens `name` (a path, or ":memory:") with the pragmas every connection needs and the table.
bool Exists(const fs::path& p) {
    std::error_code ec;
    return fs::symlink_status(p, ec).type() != fs::file_type::not_found && !ec;
}

// A fresh store holds nothing worth a disk sync: it is set up unsynced (a crash at worst loses an
// empty store, which the next start makes again), and every write after that is synced.
OpenResult OpenStore(const std::string& name, bool inMemory, sqlite3*& db) {
    const bool fresh = !inMemory && !Exists(name);
    db = nullptr;
    std::error_code ec;
    // A link is refused before anything reads through it, and never counts as damage (which would
    // move it aside): the player's data stays where it is and this run keeps memory only.
    if (!inMemory && fs::is_symlink(name, ec))
        return OpenResult{Opened::Unusable, "is a symbolic link, not followed"};
    if (!inMemory && HasForeignHeader(name)) return OpenResult{Opened::Damaged, "not an SQLite database"};
    // NOFOLLOW: a link planted as the store would have the game write wherever it points.
    int rc = sqlite3_open_v2(name.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
    if (rc != SQLITE_OK) return Fail(db, rc, "open");
    if ((rc = sqlite3_extended_result_codes(db, 1)) != SQLITE_OK) return Fail(db, rc, "result codes");
    // A second copy of the game may hold the write lock for a moment.
    if ((rc = sqlite3_busy_timeout(db, 2000)) != SQLITE_OK) return Fail(db, rc, "busy timeout");

    if (!inMemory) {
        std::string mode;
#ifdef __EMSCRIPTEN__
        // The browser's file system has no shared memory for a WAL index, and the whole folder
        // is copied to the browser's storage after each commit anyway: a rollback journal.
        const char* const journal = "PRAGMA journal_mode=DELETE";
        const char* const wanted = "delete";
        const char* const label = "a rollback journal";
        BrowserStorage::WatchCommits(db);
#else
        const char* const journal = "PRAGMA journal_mode=WAL";
        const char* const wanted = "wal";
        const char* const label = "WAL";
#endif
        if (fresh && (rc = RunToEnd(db, "PRAGMA synchronous=OFF")) != SQLITE_OK) return Fail(db, rc, "synchronous");
        // The first statement that reads the file: garbage bytes show up here as "not a database".
        if ((rc = RunToEnd(db, journal, &mode)) != SQLITE_OK) return Fail(db, rc, "journal mode");
        if (mode != wanted) {
            Log::Warning("Prefs: " + name + " could not switch to " + label + " (journal mode is '" + mode +
                         "'); writes stay durable but slower");
        }
    }
    // Per connection in WAL mode, so it is set on every open (after the set-up of a fresh store).
    const char* const synchronous = fresh ? "PRAGMA synchronous=OFF" : "PRAGMA synchronous=FULL";
    if ((rc = RunToEnd(db, synchronous)) != SQLITE_OK) return Fail(db, rc, "synchronous");

    if (!inMemory) {
        std::string verdict;
        if ((rc = RunToEnd(db, "PRAGMA integrity_check", &verdict)) != SQLITE_OK) return Fail(db, rc, "integrity check");
        if (verdict != "ok") {
            OpenResult r{Opened::Damaged, "integrity check: " + verdict};
            CloseQuietly(db);
            return r;
        }
    }

    if ((rc = RunToEnd(db, kCreateTable)) != SQLITE_OK) return Fail(db, rc, "create table");
    {
        Stmt probe(db, kProbeColumns);
        if (!probe.Ok()) {
            // A table of that name from something else: not ours to read, so treat it like damage.
            OpenResult r{Opened::Damaged, "table prefs has unexpected columns: " + Describe(db, probe.Rc())};
            CloseQuietly(db);
            return r;
        }
    }
    std::string version;
    if ((rc = RunToEnd(db, "PRAGMA user_version", &version)) != SQLITE_OK) return Fail(db, rc, "user version");
    if (version == "0") {
        const std::string set = "PRAGMA user_version=" + std::to_string(kSchemaVersion);
        if ((rc = RunToEnd(db, set.c_str())) != SQLITE_OK) return Fail(db, rc, "user version");
    }
    if (fresh && (rc = RunToEnd(db, "PRAGMA synchronous=FULL")) != SQLITE_OK) return Fail(db, rc, "synchronous");
    // SQLite opens a file it may not write (its permissions, or a header asking for a newer
    // writer) for reading only, and every write would then fail all run long. The caller reads
    // it into memory instead; the handle stays open for that.
    if (!inMemory && sqlite3_db_readonly(db, "main") == 1)
        return OpenResult{Opened::ReadOnly,
                          "can only be read (its permissions, or a file format this SQLite only reads)"};
    return OpenResult{Opened::Ok, {}};
}

// Every entry of FROM's prefs table into TO's, as it is stored.
bool CopyRows(sqlite3* from, sqlite3* to) {
    sqlite3_stmt* rows = nullptr;
    sqlite3_stmt* put = nullptr;
    bool ok =
        sqlite3_prepare_v2(from, "SELECT key, kind, ival, fval, sval FROM prefs", -1, &rows, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(to, "INSERT OR REPLACE INTO prefs(key, kind, ival, fval, sval) VALUES(?1, ?2, ?3, ?4, ?5)",
                           -1, &put, nullptr) == SQLITE_OK;
    int rc = SQLITE_ROW;
    while (ok && (rc = sqlite3_step(rows)) == SQLITE_ROW) {
        for (int i = 0; i < 5; ++i) sqlite3_bind_value(put, i + 1, sqlite3_column_value(rows, i));
        ok = sqlite3_step(put) == SQLITE_DONE;
        sqlite3_reset(put);
    }
    sqlite3_finalize(rows);
    sqlite3_finalize(put);
    return ok && rc == SQLITE_DONE;
}

// As the store reads values back: every NaN is the same NaN, and the sign of a zero is not kept.
bool SameValue(const PrefValue& a, const PrefValue& b) {
    if (a.index() != b.index()) return false;
    if (const float* fa = std::get_if<float>(&a)) {
        const float fb = std::get<float>(b);
        return *fa == fb || (std::isnan(*fa) && std::isnan(fb));
    }
    return a == b;
}

std::string TimeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    char text[32] = "unknown-time";
    if (localtime_r(&now, &parts) != nullptr) std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &parts);
    return text;
}

// Renames db, db-wal and db-shm to db.corrupt-STAMP[-N] and its -wal/-shm. The old WAL must not
// stay behind: SQLite would replay it into the fresh database.
std::optional<fs::path> MoveAside(const fs::path& db, std::string& error) {
    const std::string base = db.string() + ".corrupt-" + TimeStamp();
    std::string target = base;
    for (int n = 2; Exists(target) || Exists(target + "-wal") || Exists(target + "-shm"); ++n) {
        target = base + "-" + std::to_string(n);
    }
    std::error_code ec;
    fs::rename(db, target, ec);
    if (ec) {
        error = ec.message();
        return std::nullopt;
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        const fs::path side = db.string() + suffix;
        if (!Exists(side)) continue;
        fs::rename(side, target + suffix, ec);
        if (ec) {
            // The side file cannot follow; removing it is the only way the fresh store stays clean.
            std::error_code removeEc;
            fs::remove(side, removeEc);
        }
    }
    return fs::path(target);
}

}  // namespace

Prefs::Prefs(std::filesystem::path dataDir) : path_(std::move(dataDir) / "prefs.db") {
    std::error_code ec;
    // A failure here shows up, with a better message, when SQLite tries to open the file.
    fs::create_directories(path_.parent_path(), ec);

    bool fresh = !Exists(path_);
    OpenResult r = OpenStore(path_.string(), false, db_);
    if (r.status == Opened::Damaged) {
        std::string moveError;
        if (std::optional<fs::path> moved = MoveAside(path_, moveError)) {
            Log::Warning("Prefs: " + path_.string() + " is damaged (" + r.reason + "); moved it to " +
                         moved->string() + " and started with empty preferences");
            fresh = true;
            r = OpenStore(path_.string(), false, db_);
        } else {
            r.reason += "; moving it aside failed: " + moveError;
        }
    }
    if (r.status == Opened::Ok) {
        freshAndUnwritten_ = fresh;
        return;
    }
    if (r.status == Opened::ReadOnly) {
        // What it holds still shows this run; nothing written is kept, and the file stays as it is.
        sqlite3* file = db_;
        db_ = nullptr;
        inMemory_ = true;
        // Row by row: a copy of the pages would bring the header that keeps it read-only along.
        const bool copied = OpenStore(":memory:", true, db_).status == Opened::Ok && CopyRows(file, db_);
        CloseQuietly(file);
        Log::Warning("Prefs: " + path_.string() + " " + r.reason + (copied ? "; read it into memory" : "") +
                     ", nothing will be saved this run");
        return;
    }

    Log::Warning("Prefs: cannot use " + path_.string() + " (" + r.reason +
                 "); keeping preferences in memory, nothing will be saved this run");
    inMemory_ = true;
    OpenResult mem = OpenStore(":memory:", true, db_);
    if (mem.status != Opened::Ok) {
        Log::Warning("Prefs: even the in-memory store failed (" + mem.reason + "); every read gives its default");
    }
}

Prefs::~Prefs() {
    // Closing checkpoints the log into the file; for a store that never held a value that is not
    // worth a sync (the store is made again, empty, if a crash tears it).
    if (db_ != nullptr && freshAndUnwritten_) RunToEnd(db_, "PRAGMA synchronous=OFF");
    CloseQuietly(db_);
}

const std::filesystem::path& Prefs::Path() const { return path_; }

bool Prefs::IsInMemory() const { return inMemory_; }

void Prefs::ReportFailure(const char* what, const std::string& key, int rc) const {
    if (failing_) return;
    failing_ = true;
    Log::Warning(std::string("Prefs: ") + what + " '" + key + "' failed (" + Describe(db_, rc) +
                 "); further failures are not logged until an operation succeeds");
}

void Prefs::ReportSuccess() const { failing_ = false; }

std::optional<PrefValue> Prefs::Read(const std::string& key) const {
    if (db_ == nullptr) return std::nullopt;
    // A value written inside an open group is what the rest of the group reads.
    for (auto it = grouped_.rbegin(); it != grouped_.rend(); ++it)
        if (it->first == key) return it->second;
    if (auto kept = keptReads_.find(key); kept != keptReads_.end()) return kept->second;
    Stmt s(db_, "SELECT kind, ival, fval, sval FROM prefs WHERE key = ?1");
    s.BindText(1, key);
    const int rc = s.Step();
    if (rc == SQLITE_DONE) {
        ReportSuccess();
        keptReads_.emplace(key, std::nullopt);
        return std::nullopt;
    }
    if (rc != SQLITE_ROW) {
        ReportFailure("reading", key, rc);
        return std::nullopt;
    }
    ReportSuccess();
    std::optional<PrefValue> value = Decode(s, 0);
    if (value && std::holds_alternative<int>(*value)) keptReads_.emplace(key, value);
    return value;
}

int Prefs::GetInt(const std::string& key, int def) const {
    std::lock_guard lock(mutex_);
    const std::optional<PrefValue> v = Read(key);
    const int* p = v ? std::get_if<int>(&*v) : nullptr;
    return p != nullptr ? *p : def;
}

float Prefs::GetFloat(const std::string& key, float def) const {
    std::lock_guard lock(mutex_);
    const std::optional<PrefValue> v = Read(key);
    const float* p = v ? std::get_if<float>(&*v) : nullptr;
    return p != nullptr ? *p : def;
}

std::string Prefs::GetString(const std::string& key, const std::string& def) const {
    std::lock_guard lock(mutex_);
    std::optional<PrefValue> v = Read(key);
    std::string* p = v ? std::get_if<std::string>(&*v) : nullptr;
    return p != nullptr ? std::move(*p) : def;
}

std::string Prefs::GetString(const std::string& key, const std::string& def, size_t maxBytes) const {
    {
        std::lock_guard lock(mutex_);
        if (db_ == nullptr) return def;
        const bool grouped =
            std::any_of(grouped_.begin(), grouped_.end(), [&](const auto& e) { return e.first == key; });
        if (!grouped) {
            // The length is asked first: a damaged or planted value of a gigabyte is never loaded.
            Stmt s(db_, "SELECT length(CAST(sval AS BLOB)) FROM prefs WHERE key = ?1 AND kind = 3");
            s.BindText(1, key);
            if (s.Step() != SQLITE_ROW) return def;
            if (const long long bytes = s.Int(0); bytes < 0 || static_cast<unsigned long long>(bytes) > maxBytes) {
                Log::Warning("Prefs: the value of '" + key + "' is " + std::to_string(bytes) +
                             " bytes, more than such a value can be (" + std::to_string(maxBytes) +
                             "); it reads as missing");
                return def;
            }
        }
    }
    return GetString(key, def);
}

bool Prefs::HasKey(const std::string& key) const {
    std::lock_guard lock(mutex_);
    if (db_ == nullptr) return false;
    if (std::any_of(grouped_.begin(), grouped_.end(), [&](const auto& e) { return e.first == key; })) return true;
    Stmt s(db_, "SELECT 1 FROM prefs WHERE key = ?1");
    s.BindText(1, key);
    const int rc = s.Step();
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        ReportFailure("looking up", key, rc);
        return false;
    }
    ReportSuccess();
    return rc == SQLITE_ROW;
}

void Prefs::Write(const std::string& key, const PrefValue& value) {
    std::lock_guard lock(mutex_);
    if (db_ == nullptr) return;
    // The game sets many values at every start to what they already are; each write would be a
    // transaction synced to disk. Nothing changes, so nothing is written.
    if (const std::optional<PrefValue> stored = Read(key); stored && SameValue(*stored, value)) return;
    keptReads_.clear();
    if (groupDepth_ > 0) {
        std::erase_if(grouped_, [&](const auto& e) { return e.first == key; });
        grouped_.emplace_back(key, value);
        return;
    }
    // One statement in autocommit mode: one transaction, synced before Set returns.
    if (WriteLocked(key, value)) ReportSuccess();
}

bool Prefs::WriteLocked(const std::string& key, const PrefValue& value) {
    Stmt s(db_, "INSERT OR REPLACE INTO prefs(key, kind, ival, fval, sval) VALUES(?1, ?2, ?3, ?4, ?5)");
    s.BindText(1, key);
    s.BindNull(3);
    s.BindNull(4);
    s.BindNull(5);
    if (const int* i = std::get_if<int>(&value)) {
        s.BindInt(2, kKindInt);
        s.BindInt(3, *i);
    } else if (const float* f = std::get_if<float>(&value)) {
        s.BindInt(2, kKindFloat);
        s.BindDouble(4, static_cast<double>(*f));
    } else {
        s.BindInt(2, kKindString);
        s.BindText(5, std::get<std::string>(value));
    }
    const int rc = s.Step();
    if (rc != SQLITE_DONE) {
        ReportFailure("writing", key, rc);
        return false;
    }
    return true;
}

void Prefs::SetAll(const std::vector<std::pair<std::string, PrefValue>>& entries) {
    std::lock_guard lock(mutex_);
    if (db_ == nullptr || entries.empty()) return;
    keptReads_.clear();
    if (const int rc = RunToEnd(db_, "BEGIN IMMEDIATE"); rc != SQLITE_OK) {
        ReportFailure("starting a transaction for", entries.front().first, rc);
        return;
    }
    size_t written = 0;
    for (const auto& [key, value] : entries) {
        if (!WriteLocked(key, value)) {
            // Nothing of a half-written set stays: the entries belong together.
            (void)RunToEnd(db_, "ROLLBACK");
            return;
        }
        ++written;
        if (afterEntryWrittenForTests) afterEntryWrittenForTests(written);
    }
    if (const int rc = RunToEnd(db_, "COMMIT"); rc != SQLITE_OK) {
        ReportFailure("committing", entries.front().first, rc);
        (void)RunToEnd(db_, "ROLLBACK");
        return;
    }
    freshAndUnwritten_ = false;
    ReportSuccess();
}

void Prefs::BeginGroup() {
    std::lock_guard lock(mutex_);
    ++groupDepth_;
}

void Prefs::EndGroup() {
    std::vector<std::pair<std::string, PrefValue>> entries;
    {
        std::lock_guard lock(mutex_);
        if (groupDepth_ == 0 || --groupDepth_ > 0) return;
        entries.swap(grouped_);
    }
    SetAll(entries);
}

void Prefs::SetInt(const std::string& key, int v) { Write(key, PrefValue(v)); }
void Prefs::SetFloat(const std::string& key, float v) { Write(key, PrefValue(v)); }
void Prefs::SetString(const std::string& key, const std::string& v) { Write(key, PrefValue(v)); }

void Prefs::Execute(const char* sql, const std::string* key, const char* what) {
    std::lock_guard lock(mutex_);
    if (db_ == nullptr) return;
    keptReads_.clear();
    Stmt s(db_, sql);
    if (key != nullptr) s.BindText(1, *key);
    const int rc = s.Step();
    if (rc != SQLITE_DONE) {
        ReportFailure(what, key != nullptr ? *key : "*", rc);
        return;
    }
    ReportSuccess();
}

void Prefs::DeleteKey(const std::string& key) { Execute("DELETE FROM prefs WHERE key = ?1", &key, "deleting"); }

void Prefs::DeleteAll() { Execute("DELETE FROM prefs", nullptr, "deleting every key"); }

std::vector<std::pair<std::string, PrefValue>> Prefs::All() const {
    std::lock_guard lock(mutex_);
    std::vector<std::pair<std::string, PrefValue>> out;
    if (db_ == nullptr) return out;
    // BINARY collation orders bytes like std::string's operator<.
    Stmt s(db_, "SELECT key, kind, ival, fval, sval FROM prefs ORDER BY key");
    while (s.Step() == SQLITE_ROW) {
        if (std::optional<PrefValue> v = Decode(s, 1)) out.emplace_back(s.Text(0), std::move(*v));
    }
    if (s.Rc() != SQLITE_DONE) {
        ReportFailure("listing", "*", s.Rc());
        return out;
    }
    ReportSuccess();
    return out;
}

}  // namespace ov
