/*
 * Wraps one libpq connection that opens on first use. Each statement goes through Ensure, which
 * connects or reconnects, and its result is then either handed over or turned into an Error that
 * says whether the connection was lost. A reconnect starts a new session, so an open transaction
 * does not carry over.
 */
#include "PgConnection.h"

#include <libpq-fe.h>

#include <cstdlib>
#include <stdexcept>
#include <type_traits>

namespace board {

// PQclear is the deleter: copies of a PgRows share one result, freed with the last of them.
PgRows::PgRows(pg_result* result) : result_(result, PQclear) {}

int PgRows::Count() const { return result_ ? PQntuples(result_.get()) : 0; }
// libpq gives an empty string for a NULL, so Text reads it as "", Int as 0 and Bool as false; only
// this tells them apart.
bool PgRows::IsNull(int row, int column) const { return PQgetisnull(result_.get(), row, column) != 0; }
std::string PgRows::Text(int row, int column) const { return PQgetvalue(result_.get(), row, column); }
long long PgRows::Int(int row, int column) const { return std::strtoll(PQgetvalue(result_.get(), row, column), nullptr, 10); }
bool PgRows::Bool(int row, int column) const { return PQgetvalue(result_.get(), row, column)[0] == 't'; }

PgConnection::PgConnection(std::string conninfo) : conninfo_(std::move(conninfo)) {}

PgConnection::~PgConnection() {
    if (conn_) PQfinish(conn_);
}

bool PgConnection::Connected() const { return conn_ && PQstatus(conn_) == CONNECTION_OK; }

bool PgConnection::Ensure() {
    if (Connected()) return true;
    if (conn_) PQfinish(conn_);
    conn_ = PQconnectdb(conninfo_.c_str());
    // PQconnectdb returns an object even when it fails, and that must be finished too. Clearing
    // the pointer keeps the destructor and the next Ensure from freeing it again.
    if (PQstatus(conn_) != CONNECTION_OK) {
        PQfinish(conn_);
        conn_ = nullptr;
        return false;
    }
    // Notices (such as "relation already exists, skipping") are not ours to print.
    PQsetNoticeProcessor(conn_, [](void*, const char*) {}, nullptr);
    return true;
}

namespace {

[[noreturn]] void Fail(pg_conn* conn, pg_result* result) {
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    // Copied because the state points into the result, which is cleared before the throw. A loss
    // without a state is reported as 08006, the same code as an unreachable server.
    const std::string code = state ? state : "";
    std::string message = PQerrorMessage(conn);
    if (result) PQclear(result);
    const bool lost = PQstatus(conn) != CONNECTION_OK;
    while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
    throw PgConnection::Error(message, lost, !code.empty() ? code : (lost ? "08006" : ""));
}

bool Succeeded(pg_result* result) {
    const ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
    return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
}

}  // namespace

void PgConnection::ExecScript(const std::string& sql) {
    if (!Ensure()) throw Error("the database is unreachable", true, "08006");
    // PQexec accepts several statements in one string, which PQexecParams does not.
    pg_result* result = PQexec(conn_, sql.c_str());
    if (!Succeeded(result)) Fail(conn_, result);
    PQclear(result);
}

PgRows PgConnection::Exec(const std::string& sql, const std::vector<std::optional<std::string>>& params) {
    if (!Ensure()) throw Error("the database is unreachable", true, "08006");
    std::vector<const char*> values;
    values.reserve(params.size());
    // These pointers borrow from PARAMS, which outlives the call; a null pointer is sent as SQL
    // NULL.
    for (const auto& p : params) values.push_back(p ? p->c_str() : nullptr);
    pg_result* result = PQexecParams(conn_, sql.c_str(), static_cast<int>(values.size()), nullptr, values.data(), nullptr,
                                     nullptr, 0);
    if (!Succeeded(result)) Fail(conn_, result);
    return PgRows(result);
}

}  // namespace board
