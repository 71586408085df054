#include "core/OVUtility.h"

#include <algorithm>

#include "app/Engine.h"
#include "data/Prefs.h"

namespace {
ov::Prefs& Store() { return ov::Engine::Get().prefs(); }

std::string TwoDigits(int v, bool pad) { return (pad ? "0" : "") + std::to_string(v); }
}  // namespace

std::string OVUtility::FormatTime(int count) {
    const int h = count / 3600;
    const int r = count % 3600;
    const int m = r / 60;
    const int s = r % 60;
    return TwoDigits(h, count <= 35999) + ":" + TwoDigits(m, r < 600) + ":" + TwoDigits(s, s <= 9);
}

void OVUtility::SetRecord(int level, int count) { Store().SetInt("ORVANTIS" + std::to_string(level), count); }
int OVUtility::GetRecord(int level) { return Store().GetInt("ORVANTIS" + std::to_string(level), 0); }
void OVUtility::SetEasyRecord(int level, int count) {
    Store().SetInt("ORVANTIS_EASY" + std::to_string(level), count);
}
int OVUtility::GetEasyRecord(int level) { return Store().GetInt("ORVANTIS_EASY" + std::to_string(level), 0); }
void OVUtility::SetMaxOpenLevel(int level) { Store().SetInt("ORVANTIS_OPEN_LEVEL", level); }
int OVUtility::GetMaxOpenLevel() { return Store().GetInt("ORVANTIS_OPEN_LEVEL", 1); }
void OVUtility::SetAttempts(int level, int attempts) {
    Store().SetInt("ORVANTIS_ATTEMPTS" + std::to_string(level), attempts);
}
int OVUtility::GetAttempts(int level) {
    return std::max(0, Store().GetInt("ORVANTIS_ATTEMPTS" + std::to_string(level), 0));
}
void OVUtility::SetFurthest(int level, int percent) {
    Store().SetInt("ORVANTIS_FURTHEST" + std::to_string(level), percent);
}
int OVUtility::GetFurthest(int level) {
    return std::clamp(Store().GetInt("ORVANTIS_FURTHEST" + std::to_string(level), 0), 0, 100);
}
void OVUtility::SetFirstLaunch(bool isFirstLaunch) { Store().SetInt("ORVANTIS_FIRST_LAUNCH", isFirstLaunch ? 1 : 0); }
bool OVUtility::IsFirstLaunch() { return Store().GetInt("ORVANTIS_FIRST_LAUNCH", 1) == 1; }
