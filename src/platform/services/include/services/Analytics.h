#pragma once
// Custom analytics events, recorded as JSON lines in the data folder (analytics.jsonl): a local
// stand-in for the analytics service, so that tests can read what the game reported.
//
// Besides the events it answers the two questions of the consent flow, each after a delay and on
// the main thread: which consent regimes apply to the player, and the player's opt-out address.
// The configuration's "analytics" section and `service analytics` choose the answers.
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/RecentList.h"
#include "engine/Subsystem.h"

namespace ov {

class DataFolder;
class Driver;
class ServiceConfig;

class Analytics : public Subsystem {
public:
    /// Every event is appended to this file in the data folder, one JSON object a line.
    static constexpr const char* kFileName = "analytics.jsonl";
    /// When the next line would take the file past its limit, the file becomes this one (the one
    /// before is dropped) and a new file starts: the newest events are always kept, and the two
    /// together never hold more than twice the limit.
    static constexpr const char* kPreviousFileName = "analytics.1.jsonl";
    /// The limit of one file ("analytics.fileBytes" in the configuration).
    static constexpr double kDefaultFileBytes = 1 << 20;
    struct Event {
        std::string name;
        std::map<std::string, std::string> parameters;
        double time = 0;  // game time of the event
    };

    /// The answer of the required-consents check: the regime identifiers, or the consent-check
    /// error with its full text.
    struct ConsentCheck {
        bool failed = false;
        std::vector<std::string> identifiers;
        std::string error;
    };

    explicit Analytics(std::filesystem::path dataDir, const ServiceConfig* config = nullptr);
    ~Analytics() override;

    /// Records one event; the line is written at once so that a crash loses nothing.
    void CustomEvent(const std::string& name, const std::map<std::string, std::string>& parameters);
    /// The latest events recorded by this process, oldest first.
    const RecentList<Event>& Recorded() const { return recorded_; }
    /// While false, events are dropped (the consent flow switches it).
    bool enabled = true;

    /// Asks which consent regimes apply; DONE hears the answer after the check's delay.
    void CheckForRequiredConsents(std::function<void(const ConsentCheck&)> done);
    /// Fetches the opt-out address; one of the two handlers hears the outcome after the delay.
    void FetchOptOutUrl(std::function<void(const std::string& url)> success,
                        std::function<void(const std::string& error)> failure);
    /// The answers given from now on (also to a question still on its way).
    void SetConsentsAnswer(ConsentCheck answer) { consents_ = std::move(answer); }
    void SetOptOutAnswer(bool failed, std::string urlOrError);
    std::string StateJson() const;
    void RegisterDriverCommands(Driver& driver);

private:
    /// Appends TEXT, a whole line, to the file; false when it could not be written whole.
    bool AppendLine(DataFolder& folder, std::string text);
    /// Makes the full file the previous one; false (and the file emptied) when that failed.
    bool Rotate(DataFolder& folder, int fd, long long size);

    std::filesystem::path dataDir_;
    bool reportedUnwritable_ = false;
    bool reportedRotation_ = false;
    long long fileBytes_ = static_cast<long long>(kDefaultFileBytes);
    RecentList<Event> recorded_;
    ConsentCheck consents_;
    float consentsDelay_ = 0.3f;
    bool optOutFailed_ = false;
    std::string optOutUrl_ = "https://analytics.orvantis.example/opt-out";
    std::string optOutError_ = "the opt-out address could not be fetched";
    float optOutDelay_ = 0.5f;
    int checksAsked_ = 0, fetchesAsked_ = 0;
};

}  // namespace ov
