#pragma once
// The database schema as numbered SQL files (001_name.sql, ...) applied in order at start, each
// once, in its own transaction, under a lock so that processes starting together agree.
#include <filesystem>
#include <string>
#include <vector>

namespace board {

class PgConnection;

class Schema {
public:
    /// Applies the files of DIR not yet recorded; the names applied now (empty when up to date).
    /// Throws on a file that fails (nothing of it stays) or a folder without schema files.
    static std::vector<std::string> Apply(PgConnection& db, const std::filesystem::path& dir);
};

}  // namespace board
