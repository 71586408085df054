#include "services/Analytics.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "base/Log.h"
#include "time/Time.h"

namespace ov {
namespace {
Analytics* g_analytics = nullptr;
}  // namespace

Analytics::Analytics(std::filesystem::path dataDir) {
    g_analytics = this;
    if (!dataDir.empty()) file_ = dataDir / "analytics.jsonl";
}

Analytics::~Analytics() {
    if (g_analytics == this) g_analytics = nullptr;
}

Analytics* Analytics::Current() { return g_analytics; }

void Analytics::CustomEvent(const std::string& name, const std::map<std::string, std::string>& parameters) {
    if (!enabled) return;
    Event e{name, parameters, Time::Current().time};
    if (!file_.empty()) {
        nlohmann::json line{{"event", name}, {"parameters", parameters}, {"time", e.time}};
        std::ofstream out(file_, std::ios::app);
        if (out) {
            out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
        } else {
            Log::Info("analytics: cannot write " + file_.string());
        }
    }
    recorded_.push_back(std::move(e));
}

}  // namespace ov
