// The browser's requests: the page's own fetch, started from here and polled each frame, so
// no callback into the module is needed. Each request has a number; the page keeps its answer
// under that number until it is taken.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <cstdlib>
#include <map>

#include "net/WebRequests.h"

// clang-format off
EM_JS(void, ov_fetch_start, (int id, const char* method, const char* url, const char* headers, const char* body), {
    const answers = (globalThis.ovFetchAnswers = globalThis.ovFetchAnswers || {});
    const init = { method: UTF8ToString(method), headers: JSON.parse(UTF8ToString(headers)) };
    if (init.method === "POST") init.body = UTF8ToString(body);
    fetch(UTF8ToString(url), init)
        .then(r => r.text().then(t => { answers[id] = { status: r.status, body: t }; }))
        .catch(() => { answers[id] = { status: 0, body: "" }; });
});
// -1 means no answer yet, while 0 is a fetch that failed; TakeFinished relies on that difference
// to tell waiting from offline.
EM_JS(int, ov_fetch_status, (int id), {
    const a = (globalThis.ovFetchAnswers || {})[id];
    return a === undefined ? -1 : a.status;
});
// Counts UTF-8 bytes without the terminator. The answer must already be there, so ask only once
// ov_fetch_status has stopped giving -1.
EM_JS(int, ov_fetch_body_length, (int id), {
    return lengthBytesUTF8(globalThis.ovFetchAnswers[id].body);
});
// Copies the body out and forgets the answer, so it can be called once per id, after the length
// has been read.
EM_JS(void, ov_fetch_take_body, (int id, char* out, int size), {
    stringToUTF8(globalThis.ovFetchAnswers[id].body, out, size);
    delete globalThis.ovFetchAnswers[id];
});
// clang-format on

namespace ov {

namespace {

// Builds the JSON object that ov_fetch_start parses. In values, quotes and backslashes are escaped
// and control characters dropped: a value of a"b under the name X gives {"X":"a\"b"}. Names are
// written as they are, so they must need no escaping.
std::string JsonHeaders(const WebRequests::Headers& headers) {
    std::string out = "{";
    for (const auto& [name, value] : headers) {
        if (out.size() > 1) out += ",";
        out += "\"" + name + "\":\"";
        for (char c : value) {
            if (c == '"' || c == '\\') out += '\\';
            if (static_cast<unsigned char>(c) >= 0x20) out += c;
        }
        out += "\"";
    }
    return out + "}";
}

}  // namespace

// pending holds each started job under the same id the page files its answer under.
struct WebRequests::Impl {
    int nextId = 1;
    std::map<int, Job> pending;
};

WebRequests::WebRequests(std::string baseUrl) : baseUrl_(std::move(baseUrl)), impl_(std::make_unique<Impl>()) {
    while (!baseUrl_.empty() && baseUrl_.back() == '/') baseUrl_.pop_back();
}

// Defined here, where Impl is a complete type, as the unique_ptr needs to delete it.
WebRequests::~WebRequests() = default;

void WebRequests::Shutdown() {}

void WebRequests::Start(Job job) {
    const int id = impl_->nextId++;
    const std::string url = baseUrl_ + job.path;
    // The pointers need to last only for this call: the script turns them into its own strings
    // before it returns. The job is moved into pending only afterwards, because its strings are
    // read here.
    ov_fetch_start(id, job.method.c_str(), url.c_str(), JsonHeaders(job.headers).c_str(), job.body.c_str());
    impl_->pending.emplace(id, std::move(job));
}

std::vector<WebRequests::Job> WebRequests::TakeFinished() {
    std::vector<Job> out;
    // The map is ordered by id, so answers found in the same pass come out in the order they were
    // sent.
    for (auto it = impl_->pending.begin(); it != impl_->pending.end();) {
        const int status = ov_fetch_status(it->first);
        if (status < 0) {
            ++it;
            continue;
        }
        Job job = std::move(it->second);
        job.response.status = status;
        // One more byte for the terminator that stringToUTF8 writes: a body of "abc" has length 3,
        // takes a buffer of 4 and is cut back to 3 below.
        const int size = ov_fetch_body_length(it->first) + 1;
        std::string body(static_cast<size_t>(size), '\0');
        ov_fetch_take_body(it->first, body.data(), size);
        body.resize(static_cast<size_t>(size - 1));
        job.response.body = std::move(body);
        out.push_back(std::move(job));
        it = impl_->pending.erase(it);
    }
    return out;
}

}  // namespace ov
#endif
