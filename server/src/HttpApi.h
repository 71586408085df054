#pragma once
// The leaderboard's HTTP+JSON interface (docs/leaderboards.md lists the routes):
//   POST /v1/runs                      submit a run (player secret in X-Orvantis-Player)
//   GET  /v1/runs/ID/state             what became of the caller's submission ID
//   GET  /v1/levels/N/top?kind=K       the top 100 of level N, K normal or easy (N is one of
//                                      the fifty, or 1000000 and a published level's id)
//   GET  /v1/levels/N/me?kind=K        the caller's rank and the runs around it
//   GET  /v1/board/RUN                 an accepted run's trace and ghost
//   GET  /v1/records?from=A&to=B       the normal record of each of levels A..B
//   POST /v1/made                      publish a made level with the creator's flight of it
//   GET  /v1/made/requests/ID/state    what became of the caller's request ID to publish
//   GET  /v1/made?order=O&page=P       published levels, O newest or played, 20 a page from 0
//   GET  /v1/made/ID                   one published level with its code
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
    // Publishing runs the solver and a replay: rarer than runs.
    double publishesPerHourPerPlayer = 20;
    double publishBurstPerPlayer = 5;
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
