#pragma once
// Custom analytics events, recorded as JSON lines in the data folder (analytics.jsonl): a local
// stand-in for the analytics service, so that tests can read what the game reported.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/Subsystem.h"

namespace ov {

class Analytics : public Subsystem {
public:
    struct Event {
        std::string name;
        std::map<std::string, std::string> parameters;
        double time = 0;  // game time of the event
    };

    explicit Analytics(std::filesystem::path dataDir);
    ~Analytics() override;
    static Analytics* Current();

    /// Records one event; the line is written at once so that a crash loses nothing.
    void CustomEvent(const std::string& name, const std::map<std::string, std::string>& parameters);
    /// Events recorded by this process, oldest first.
    const std::vector<Event>& Recorded() const { return recorded_; }
    /// While false, events are dropped (the consent flow switches it).
    bool enabled = true;

private:
    std::filesystem::path file_;
    std::vector<Event> recorded_;
};

}  // namespace ov
