#include "net/WebRequests.h"

namespace ov {

void WebRequests::Send(const std::string& method, const std::string& path, const Headers& headers, const std::string& body,
                       Done done) {
    Job job{method, path, body, headers, std::move(done), {}};
    ++inFlight_;
    if (!Enabled() || offlineForTests) {
        // Answered in the next timer phase, never inside the caller's own call.
        job.response.status = 0;
        offline_.push_back(std::move(job));
        return;
    }
    Start(std::move(job));
}

void WebRequests::LateUpdate() {
    std::vector<Job> finished = TakeFinished();
    while (!offline_.empty()) {
        finished.push_back(std::move(offline_.front()));
        offline_.pop_front();
    }
    for (Job& job : finished) {
        --inFlight_;
        if (job.done) job.done(job.response);
    }
}

}  // namespace ov
