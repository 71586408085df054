#pragma once
// The leaderboard's HTTP+JSON interface (docs/leaderboards.md lists the routes):
//   POST /v1/runs                      submit a run (player secret in X-Orvantis-Player)
//   GET  /v1/runs/ID/state             what became of the caller's submission ID
//   GET  /v1/levels/N/top?kind=K       the top 100 of level N, K normal or easy
//   GET  /v1/levels/N/me?kind=K        the caller's rank and the runs around it
//   GET  /v1/board/RUN                 an accepted run's trace and ghost
//   GET  /v1/records?from=A&to=B       the normal record of each of levels A..B
//   GET  /v1/health
// Every answer is JSON; refusals carry {"error": reason} that a client can show.
#include <functional>
#include <memory>
#include <string>

namespace board {

class LevelCatalog;

struct ApiLimits {
    size_t maxBodyBytes = 64 * 1024;
    double submitsPerMinutePerPlayer = 12;
    double submitBurstPerPlayer = 6;
    double requestsPerMinutePerAddress = 600;
    double requestBurstPerAddress = 120;
};

class HttpApi {
public:
    HttpApi(std::string conninfo, const LevelCatalog& levels, ApiLimits limits);
    ~HttpApi();
    /// Binds HOST:PORT (0: any free port); the port bound, or -1.
    int Bind(const std::string& host, int port);
    /// Serves until Stop.
    void Serve();
    void Stop();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace board
