// The desktop's requests: one worker thread with cpp-httplib, answers handed back under a lock.
#ifndef __EMSCRIPTEN__
#include <httplib.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "base/Log.h"
#include "net/WebRequests.h"

namespace ov {

// Shared by the main thread and the worker: mutex guards queue, finished and stopping. Jobs move
// from Start through queue to Run, then through finished to TakeFinished, and are owned by one
// side at a time.
struct WebRequests::Impl {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Job> queue;
    std::vector<Job> finished;
    bool stopping = false;
    std::thread worker;

    // The worker's loop. The client lives on this thread alone and sends one request at a time, in
    // queue order.
    void Run(const std::string& baseUrl) {
        httplib::Client client(baseUrl);
        // A service that does not answer soon is treated as offline; the run stays queued.
        client.set_connection_timeout(3, 0);
        client.set_read_timeout(8, 0);
        client.set_write_timeout(8, 0);
        while (true) {
            Job job;
            {
                std::unique_lock<std::mutex> lock(mutex);
                wake.wait(lock, [this] { return stopping || !queue.empty(); });
                // Checked before the queue, so jobs still waiting at shutdown are dropped and
                // their callbacks do not run.
                if (stopping) return;
                job = std::move(queue.front());
                queue.pop_front();
            }
            httplib::Headers headers(job.headers.begin(), job.headers.end());
            // Sent with the mutex released, so Start and TakeFinished do not wait on the network.
            // Any method other than POST goes out as GET.
            httplib::Result r = job.method == "POST"
                                    ? client.Post(job.path.c_str(), headers, job.body, "application/json")
                                    : client.Get(job.path.c_str(), headers);
            // Without a result the response keeps its default status 0, which callers read as
            // offline.
            if (r) {
                job.response.status = r->status;
                job.response.body = r->body;
            }
            std::lock_guard<std::mutex> lock(mutex);
            finished.push_back(std::move(job));
        }
    }
};

WebRequests::WebRequests(std::string baseUrl) : baseUrl_(std::move(baseUrl)), impl_(std::make_unique<Impl>()) {
    while (!baseUrl_.empty() && baseUrl_.back() == '/') baseUrl_.pop_back();
    // Without a base URL no thread is needed, since Send answers those requests itself and does
    // not call Start.
    if (Enabled()) {
        impl_->worker = std::thread([this, url = baseUrl_] { impl_->Run(url); });
        Log::Info("leaderboard service: " + baseUrl_);
    }
}

WebRequests::~WebRequests() { Shutdown(); }

void WebRequests::Shutdown() {
    {
        std::lock_guard<std::mutex> lock(impl_->mutex);
        // Set under the mutex, so the worker cannot miss it between testing its condition and
        // going to sleep.
        impl_->stopping = true;
    }
    impl_->wake.notify_all();
    // Waits for a request under way to finish or time out. The joinable test lets the destructor
    // call this again after an earlier Shutdown, and covers the case where no worker was started.
    if (impl_->worker.joinable()) impl_->worker.join();
}

void WebRequests::Start(Job job) {
    {
        std::lock_guard<std::mutex> lock(impl_->mutex);
        impl_->queue.push_back(std::move(job));
    }
    impl_->wake.notify_one();
}

std::vector<WebRequests::Job> WebRequests::TakeFinished() {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    // Takes the whole batch at once, so the lock is released before LateUpdate runs any callback.
    std::vector<Job> out = std::move(impl_->finished);
    impl_->finished.clear();
    return out;
}

}  // namespace ov
#endif
