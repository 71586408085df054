#pragma once
// HTTP requests to one service (the leaderboard) without holding up a frame: sent in the
// background, answered on the main thread in the frame loop's timer phase. On the desktop a
// worker thread sends them (WebRequestsDesktop.cpp); in the browser, the page's fetch
// (WebRequestsBrowser.cpp). Without a base URL nothing is sent and every request answers at
// once as offline.
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Subsystem.h"

namespace ov {

class Driver;

class WebRequests : public Subsystem {
public:
    struct Response {
        int status = 0;  // the HTTP status; 0 when no answer came (offline, refused, timed out)
        std::string body;
    };
    using Done = std::function<void(const Response&)>;
    using Headers = std::vector<std::pair<std::string, std::string>>;

    /// BASEURL: "http://host:port", or empty for none.
    explicit WebRequests(std::string baseUrl);
    ~WebRequests() override;

    bool Enabled() const { return !baseUrl_.empty(); }
    const std::string& BaseUrl() const { return baseUrl_; }
    /// Sends METHOD (GET or POST) to PATH under the base URL; DONE runs on the main thread.
    void Send(const std::string& method, const std::string& path, const Headers& headers, const std::string& body,
              Done done);
    /// Requests sent and not yet answered.
    size_t InFlight() const { return inFlight_; }

    void LateUpdate() override;
    void Shutdown() override;
    /// While answers are awaited, the loop looks for them ten times a second.
    double IdleWait() const override { return inFlight_ > 0 ? 0.1 : kNoWake; }

    /// Tests: takes no answer for any request while true (the cable pulled out).
    bool offlineForTests = false;
    /// `net wait S` (frames run in real time until nothing is awaited, S seconds at most), `net
    /// idle S` (frames run in real time for S seconds) and `net offline on|off`.
    void RegisterDriverCommands(Driver& driver);

    /// What the two implementations share: one request, and where its answer goes.
    struct Job {
        std::string method, path, body;
        Headers headers;
        Done done;
        Response response;
    };

private:
    struct Impl;
    std::string baseUrl_;
    size_t inFlight_ = 0;
    std::unique_ptr<Impl> impl_;
    std::deque<Job> offline_;
    /// Answers ready for the main thread (filled by the implementation, drained by LateUpdate).
    std::vector<Job> TakeFinished();
    void Start(Job job);
};

}  // namespace ov
