#include "Schema.h"

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>

#include "PgConnection.h"

namespace board {

std::vector<std::string> Schema::Apply(PgConnection& db, const std::filesystem::path& dir) {
    struct File {
        int version;
        std::filesystem::path path;
    };
    std::vector<File> files;
    const std::regex name("([0-9]{3})_[a-z0-9_]+\\.sql");
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        std::smatch m;
        const std::string file = entry.path().filename().string();
        if (std::regex_match(file, m, name)) files.push_back({std::stoi(m[1]), entry.path()});
    }
    if (files.empty()) throw std::runtime_error("no schema files (NNN_name.sql) in " + dir.string());
    std::sort(files.begin(), files.end(), [](const File& a, const File& b) { return a.version < b.version; });

    std::vector<std::string> applied;
    InTransaction(db, [&] {
        // One process applies at a time; the others wait and then find the work done.
        db.Exec("SELECT pg_advisory_xact_lock(7310001)");
        db.Exec("CREATE TABLE IF NOT EXISTS schema_versions (version integer PRIMARY KEY, name text NOT NULL, "
                "applied_at timestamptz NOT NULL DEFAULT now())");
        for (const File& f : files) {
            if (db.Exec("SELECT 1 FROM schema_versions WHERE version = $1", {std::to_string(f.version)}).Count() > 0)
                continue;
            std::ifstream in(f.path);
            std::stringstream sql;
            sql << in.rdbuf();
            // A file is a script of several statements, run inside this transaction. Its text
            // is ours, from the repository, never a client's.
            db.ExecScript(sql.str());
            db.Exec("INSERT INTO schema_versions (version, name) VALUES ($1, $2)",
                    {std::to_string(f.version), f.path.filename().string()});
            applied.push_back(f.path.filename().string());
        }
    });
    return applied;
}

}  // namespace board
