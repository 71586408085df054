#include "services/Analytics.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <nlohmann/json.hpp>

#include "engine/Driver.h"
#include "engine/Engine.h"
#include "engine/EventJournal.h"
#include "time/Timers.h"
#include "base/Log.h"
#include "data/DataFolder.h"
#include "services/ServiceConfig.h"
#include "time/Time.h"
#include "services/ServiceEvents.h"

namespace ov {
Analytics::Analytics(std::filesystem::path dataDir, const ServiceConfig* config) {
    dataDir_ = std::move(dataDir);
    consents_.error = "ConsentCheckException: the analytics service could not be reached";
    if (config) {
        consents_.identifiers = config->Strings("analytics", "consents", {});
        consents_.failed = config->Bool("analytics", "consentsFail", false);
        consents_.error = config->String("analytics", "consentsFailText", consents_.error);
        consentsDelay_ = static_cast<float>(std::max(0.0, config->Number("analytics", "consentsDelay", consentsDelay_)));
        optOutUrl_ = config->String("analytics", "optOutUrl", optOutUrl_);
        optOutFailed_ = config->Bool("analytics", "optOutFail", false);
        optOutError_ = config->String("analytics", "optOutError", optOutError_);
        optOutDelay_ = static_cast<float>(std::max(0.0, config->Number("analytics", "optOutDelay", optOutDelay_)));
        // Under a line's length every event would start a file of its own; a kilobyte is the floor.
        fileBytes_ = static_cast<long long>(
            std::clamp(config->Number("analytics", "fileBytes", kDefaultFileBytes), 1024.0, 1073741824.0));
    }
}

void Analytics::CheckForRequiredConsents(std::function<void(const ConsentCheck&)> done) {
    // Counts questions when asked, not when answered, so the state can show a check whose answer
    // is still on its way.
    ++checksAsked_;
    Engine::Get().timers().After(
        consentsDelay_, [this, done = std::move(done)] {
            // Recorded before the handler runs, and also when the caller passed an empty one.
            ServiceEvents::Record("consents checked", consents_.failed ? std::vector<std::string>{"fail"} : consents_.identifiers);
            if (done) done(consents_);
        },
        TimerOptions{.unscaled = true});
}

void Analytics::FetchOptOutUrl(std::function<void(const std::string&)> success,
                               std::function<void(const std::string&)> failure) {
    ++fetchesAsked_;
    Engine::Get().timers().After(
        optOutDelay_, [this, success = std::move(success), failure = std::move(failure)] {
            // The outcome is decided here, at firing time; either handler may be empty and is then
            // skipped.
            ServiceEvents::Record("opt-out fetched", {optOutFailed_ ? "fail" : "ok"});
            if (optOutFailed_) {
                if (failure) failure(optOutError_);
            } else if (success) {
                success(optOutUrl_);
            }
        },
        TimerOptions{.unscaled = true});
}

// Overwrites only the member that fits the outcome: a failure keeps the last address, and a
// success keeps the last error text.
void Analytics::SetOptOutAnswer(bool failed, std::string urlOrError) {
    optOutFailed_ = failed;
    (failed ? optOutError_ : optOutUrl_) = std::move(urlOrError);
}

std::string Analytics::StateJson() const {
    nlohmann::json s{{"consents", consents_.identifiers},
                     {"consentsFail", consents_.failed},
                     {"optOutFail", optOutFailed_},
                     {"optOutUrl", optOutUrl_},
                     {"consentChecks", checksAsked_},
                     {"optOutFetches", fetchesAsked_},
                     {"events", recorded_.size()}};
    return s.dump();
}

void Analytics::RegisterDriverCommands(Driver& driver) {
    driver.RegisterService("analytics", [this](const std::string& args) {
        const std::vector<std::string> w = Driver::SplitWords(args);
        if (w.size() == 2 && w[0] == "consents") {
            // Starts from a copy so that the error text survives, and so that "fail" leaves the
            // previous identifiers in place.
            ConsentCheck answer = consents_;
            answer.failed = w[1] == "fail";
            if (!answer.failed) {
                answer.identifiers.clear();
                // "-" is the empty list: the check succeeds with no regime.
                if (w[1] != "-") {
                    // For "a,b" the loop finds the comma at 1, stores "a" and moves on to 2; the
                    // line after the loop stores "b". A trailing comma therefore adds an empty
                    // identifier.
                    size_t from = 0;
                    for (size_t comma; (comma = w[1].find(',', from)) != std::string::npos; from = comma + 1)
                        answer.identifiers.push_back(w[1].substr(from, comma - from));
                    answer.identifiers.push_back(w[1].substr(from));
                }
            }
            SetConsentsAnswer(std::move(answer));
            return Driver::Reply::Ok();
        }
        if (w.size() >= 2 && w[0] == "optout") {
            if (w[1] == "fail") {
                if (w.size() < 3) return Driver::Reply::Fail("service analytics optout fail takes the error text");
                std::string text = w[2];
                // The words were split apart above, so the error text is put together again with
                // single spaces.
                for (size_t i = 3; i < w.size(); ++i) text += " " + w[i];
                SetOptOutAnswer(true, text);
            } else {
                if (w.size() != 2) return Driver::Reply::Fail("service analytics optout takes one address");
                SetOptOutAnswer(false, w[1]);
            }
            return Driver::Reply::Ok();
        }
        return Driver::Reply::Fail("service analytics takes: consents ID,ID,...|-|fail, optout URL|fail TEXT");
    });
    driver.RegisterServiceState("analytics", [this] { return StateJson(); });
}

Analytics::~Analytics() = default;

namespace {

/// Writes all of TEXT at the end of FD; a write cut short (a full disk) is taken back, so the file
/// never ends in half a line that the next line would run into.
bool WriteWhole(int fd, const std::string& text, off_t size) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (::ftruncate(fd, size) != 0) Log::Info("analytics: a line cut short stays in the file");
            return false;
        }
        done += size_t(n);
    }
    return true;
}

/// The last whole lines of FD's SIZE bytes that fit in LIMIT.
std::string TailLines(int fd, off_t size, long long limit) {
    std::string tail(static_cast<size_t>(std::min<long long>(size, limit)), '\0');
    const off_t from = size - off_t(tail.size());
    if (::pread(fd, tail.data(), tail.size(), from) != ssize_t(tail.size())) return {};
    if (from > 0) {
        char before = '\n';
        if (::pread(fd, &before, 1, from - 1) != 1) return {};
        // A line begun before the tail is not kept in part.
        if (before != '\n') {
            const size_t end = tail.find('\n');
            tail.erase(0, end == std::string::npos ? tail.size() : end + 1);
        }
    }
    return tail;
}

}  // namespace

bool Analytics::Rotate(DataFolder& folder, int fd, long long size) {
    bool kept = false;
    // Left by a crash in the middle of keeping a tail (below).
    const std::string part = std::string(kPreviousFileName) + ".part";
    if (size <= fileBytes_) {
        folder.Remove(part);
        kept = folder.Rename(kFileName, kPreviousFileName);
    } else {
        // A file left larger than the limit (by a build that knew none): only its newest lines are
        // kept, written whole to a part file first, so that a crash leaves either file as it was.
        const std::string tail = TailLines(fd, size, fileBytes_);
        const int out = folder.OpenFile(part, O_WRONLY | O_CREAT | O_TRUNC);
        if (out >= 0) {
            kept = WriteWhole(out, tail, 0);
            kept = ::close(out) == 0 && kept;
            kept = kept && folder.Rename(part, kPreviousFileName) && folder.Remove(kFileName);
            if (!kept) folder.Remove(part);
        }
    }
    if (!kept) {
        // Never past the limit: without a previous file to keep them, the old events go.
        if (!reportedRotation_)
            Log::Info("analytics: cannot keep the earlier events in " + (folder.Path() / kPreviousFileName).string() +
                      "; " + kFileName + " starts again empty");
        reportedRotation_ = true;
        return ::ftruncate(fd, 0) == 0;
    }
    reportedRotation_ = false;
    return true;
}

bool Analytics::AppendLine(DataFolder& folder, std::string text) {
    // A link planted as the file would have the events appended to whatever it points at.
    int fd = folder.OpenFile(kFileName, O_RDWR | O_APPEND | O_CREAT);
    if (fd < 0) return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0;
    if (ok && st.st_size > 0 && st.st_size + static_cast<long long>(text.size()) > fileBytes_) {
        const bool room = Rotate(folder, fd, st.st_size);
        ::close(fd);
        fd = room ? folder.OpenFile(kFileName, O_RDWR | O_APPEND | O_CREAT) : -1;
        if (fd < 0) return false;
        ok = ::fstat(fd, &st) == 0;
    }
    char last = '\n';
    // A line torn by a power cut keeps to itself rather than spoil the next one.
    if (ok && st.st_size > 0 && ::pread(fd, &last, 1, st.st_size - 1) == 1 && last != '\n') text.insert(0, 1, '\n');
    ok = ok && WriteWhole(fd, text, st.st_size);
    return ::close(fd) == 0 && ok;
}

void Analytics::CustomEvent(const std::string& name, const std::map<std::string, std::string>& parameters) {
    if (!enabled) return;
    Event e{name, parameters, Time::Current().time};
    if (!dataDir_.empty()) {
        const nlohmann::json line{{"event", name}, {"parameters", parameters}, {"time", e.time}};
        const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
        DataFolder folder(dataDir_, "", DataFolder::Create::No);
        const bool written = AppendLine(folder, text);
        if (!written && !reportedUnwritable_) {
            reportedUnwritable_ = true;
            Log::Info("analytics: cannot write " + (folder.Why().empty() ? (dataDir_ / kFileName).string() : folder.Why()) +
                      "; events are not kept on disk");
        } else if (written) {
            reportedUnwritable_ = false;
        }
    }
    if (EventJournal* journal = EventJournal::Current()) {
        // Parameters as "key=value" texts, in key order.
        EventValue::Strings params;
        for (const auto& [key, value] : parameters) params.push_back(key + "=" + value);
        journal->Record("analytics", {{"name", name}, {"params", std::move(params)}});
    }
    recorded_.push_back(std::move(e));
}

}  // namespace ov
