/*
 * Carries requests from game code to the implementation behind Start and brings their answers back
 * to the caller's callback. Send counts a request and either starts it or parks it in offline_;
 * LateUpdate gathers both kinds of answer, lowers the count and runs the callbacks. The net
 * command steps frames while it waits, so that these answers can arrive.
 */
#include "net/WebRequests.h"

#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/Driver.h"

namespace ov {

void WebRequests::Send(const std::string& method, const std::string& path, const Headers& headers,
                       const std::string& body, Done done) {
    Job job{method, path, body, headers, std::move(done), {}};
    ++inFlight_;
    if (!Enabled() || offlineForTests) {
        // Answered in the next timer phase, never inside the caller's own call.
        job.response.status = 0;
        // The callback runs from LateUpdate, so a caller can finish its own work after Send before
        // any answer reaches it.
        offline_.push_back(std::move(job));
        return;
    }
    Start(std::move(job));
}

void WebRequests::LateUpdate() {
    std::vector<Job> finished = TakeFinished();
    // offline_ is emptied before any callback runs, so a request sent offline from a callback
    // waits for the next LateUpdate instead of extending this loop.
    while (!offline_.empty()) {
        finished.push_back(std::move(offline_.front()));
        offline_.pop_front();
    }
    for (Job& job : finished) {
        // Lowered before the callback, which therefore sees a count without its own request.
        --inFlight_;
        if (job.done) job.done(job.response);
    }
}

void WebRequests::RegisterDriverCommands(Driver& driver) {
    driver.Register("net", [this, &driver](const std::string& args) {
        const std::vector<std::string> words = Driver::SplitWords(args);
        if (words.size() == 2 && words[0] == "offline" && (words[1] == "on" || words[1] == "off")) {
            offlineForTests = words[1] == "on";
            return Driver::Reply::Ok();
        }
        if (words.size() == 2 && (words[0] == "wait" || words[0] == "idle")) {
            char* end = nullptr;
            const double seconds = std::strtod(words[1].c_str(), &end);
            // *end rejects trailing text such as "5s", and the negated range test also rejects
            // NaN.
            if (!end || *end || !(seconds >= 0 && seconds <= 60))
                return Driver::Reply::Fail("net " + words[0] + " takes seconds from 0 to 60");
            // Answers come in real time, whatever the frame time: frames run until they are in
            // (wait), or for that long whatever comes (idle: answers that lead to more requests).
            const bool idle = words[0] == "idle";
            const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
            while ((idle || inFlight_ > 0) && std::chrono::steady_clock::now() < until) {
                driver.AdvanceFrames(1);
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            // One frame runs even for "wait 0" or when nothing was awaited.
            driver.AdvanceFrames(1);
            return Driver::Reply::Ok("\"inFlight\":" + std::to_string(inFlight_));
        }
        return Driver::Reply::Fail("net takes wait SECONDS, idle SECONDS or offline on|off");
    });
}

}  // namespace ov
