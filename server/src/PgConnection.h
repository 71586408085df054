#pragma once
// One connection to PostgreSQL through libpq. Every statement goes with its values as separate
// parameters (PQexecParams): no value is ever spliced into SQL text. A lost connection is
// reported as such, so callers can reconnect and retry what did not commit.
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <optional>
#include <string>
#include <vector>

struct pg_conn;
struct pg_result;

namespace board {

/// The rows of one statement; text values, as libpq gives them.
class PgRows {
public:
    PgRows() = default;
    explicit PgRows(pg_result* result);
    int Count() const;
    bool IsNull(int row, int column) const;
    std::string Text(int row, int column) const;
    long long Int(int row, int column) const;
    bool Bool(int row, int column) const;

private:
    std::shared_ptr<pg_result> result_;
};

class PgConnection {
public:
    /// CONNINFO is libpq's ("host=/run/dir dbname=orvantis user=orvantis").
    explicit PgConnection(std::string conninfo);
    ~PgConnection();
    PgConnection(const PgConnection&) = delete;
    PgConnection& operator=(const PgConnection&) = delete;

    /// Connects when not connected (again after a loss); false when the server is unreachable.
    bool Ensure();
    bool Connected() const;

    /// Runs SQL with PARAMS ($1, $2, ...; nullopt is NULL). Throws PgError on failure.
    PgRows Exec(const std::string& sql, const std::vector<std::optional<std::string>>& params = {});
    /// Runs a script of several statements that takes no values (the schema files).
    void ExecScript(const std::string& sql);

    /// A statement failed; lost is true when the connection went with it.
    struct Error : std::runtime_error {
        Error(const std::string& what, bool lost, std::string state)
            : std::runtime_error(what), connectionLost(lost), sqlState(std::move(state)) {}
        bool connectionLost;
        std::string sqlState;
    };

private:
    std::string conninfo_;
    pg_conn* conn_ = nullptr;
};

/// Runs BODY in a transaction: committed when it returns, rolled back when it throws.
template <typename Body>
auto InTransaction(PgConnection& db, Body&& body) {
    db.Exec("BEGIN");
    try {
        if constexpr (std::is_void_v<decltype(body())>) {
            body();
            db.Exec("COMMIT");
        } else {
            auto result = body();
            db.Exec("COMMIT");
            return result;
        }
    } catch (...) {
        if (db.Connected()) {
            try {
                db.Exec("ROLLBACK");
            } catch (...) {
            }
        }
        throw;
    }
}

}  // namespace board
