#include "services/Analytics.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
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
    }
}

void Analytics::CheckForRequiredConsents(std::function<void(const ConsentCheck&)> done) {
    ++checksAsked_;
    Engine::Get().timers().After(
        consentsDelay_, [this, done = std::move(done)] {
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
            ServiceEvents::Record("opt-out fetched", {optOutFailed_ ? "fail" : "ok"});
            if (optOutFailed_) {
                if (failure) failure(optOutError_);
            } else if (success) {
                success(optOutUrl_);
            }
        },
        TimerOptions{.unscaled = true});
}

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
            ConsentCheck answer = consents_;
            answer.failed = w[1] == "fail";
            if (!answer.failed) {
                answer.identifiers.clear();
                // "-" is the empty list: the check succeeds with no regime.
                if (w[1] != "-") {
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

void Analytics::CustomEvent(const std::string& name, const std::map<std::string, std::string>& parameters) {
    if (!enabled) return;
    Event e{name, parameters, Time::Current().time};
    if (!dataDir_.empty()) {
        const nlohmann::json line{{"event", name}, {"parameters", parameters}, {"time", e.time}};
        const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
        // A link planted as the file would have the events appended to whatever it points at.
        DataFolder folder(dataDir_, "", DataFolder::Create::No);
        const int fd = folder.OpenFile(kFileName, O_WRONLY | O_APPEND | O_CREAT);
        bool written = fd >= 0;
        if (fd >= 0) {
            written = ::write(fd, text.data(), text.size()) == ssize_t(text.size());
            written = ::close(fd) == 0 && written;
        }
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
