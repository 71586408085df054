/*
 * Keeps the game's progress as integers in the engine's preference store, one key for each value,
 * with the level number appended where the value belongs to one level. Reading a key that is not
 * there gives the default named in the getter. The writers of per-level values first ask
 * GameDefine::KeepsRuns, so nothing is written for a level it turns down.
 */
#include "core/OVUtility.h"

#include <algorithm>
#include <limits>

#include "engine/Engine.h"
#include "core/FinishedRun.h"
#include "core/GameDefine.h"
#include "data/Prefs.h"

namespace {
ov::Prefs& Store() { return ov::Engine::Get().prefs(); }

constexpr const char* kOpenLevelKey = "ORVANTIS_OPEN_LEVEL";
// Level 3 has its records under "ORVANTIS3" and "ORVANTIS_EASY3". Spelling a key differently would
// leave the records players already have unread.
std::string RecordKey(int level) { return "ORVANTIS" + std::to_string(level); }
std::string EasyRecordKey(int level) { return "ORVANTIS_EASY" + std::to_string(level); }

std::string TwoDigits(int v, bool pad) { return (pad ? "0" : "") + std::to_string(v); }
}  // namespace

// 4000 ticks are 1 minute and 400 ticks, which are 6 seconds and 40 sixtieths: "01:06:40". The
// padding tests compare ticks, not the finished numbers: 36000 ticks are 10 minutes and 600 are 10
// seconds, the first values that need no zero in front.
std::string OVUtility::FormatTime(int count) {
    const int minutes = count / 3600;
    const int ticksInMinute = count % 3600;
    const int seconds = ticksInMinute / 60;
    const int sixtieths = ticksInMinute % 60;
    return TwoDigits(minutes, count <= 35999) + ":" + TwoDigits(seconds, ticksInMinute < 600) + ":" +
           TwoDigits(sixtieths, sixtieths <= 9);
}

void OVUtility::SetRecord(int level, int count) {
    if (GameDefine::KeepsRuns(level)) Store().SetInt(RecordKey(level), count);
}
int OVUtility::GetRecord(int level) { return Store().GetInt(RecordKey(level), 0); }
void OVUtility::SetEasyRecord(int level, int count) {
    if (GameDefine::KeepsRuns(level)) Store().SetInt(EasyRecordKey(level), count);
}
int OVUtility::GetEasyRecord(int level) { return Store().GetInt(EasyRecordKey(level), 0); }
void OVUtility::SetMaxOpenLevel(int level) { Store().SetInt(kOpenLevelKey, level); }
// With nothing stored, level 1 is open.
int OVUtility::GetMaxOpenLevel() { return Store().GetInt(kOpenLevelKey, 1); }
void OVUtility::SetAttempts(int level, int attempts) {
    if (!GameDefine::KeepsRuns(level)) return;
    Store().SetInt("ORVANTIS_ATTEMPTS" + std::to_string(level), attempts);
}
int OVUtility::GetAttempts(int level) {
    return std::max(0, Store().GetInt("ORVANTIS_ATTEMPTS" + std::to_string(level), 0));
}
void OVUtility::CountAttempt(int level) {
    // A count at its bound stays there: one more would wrap to the most negative number.
    const int attempts = GetAttempts(level);
    if (attempts < std::numeric_limits<int>::max()) SetAttempts(level, attempts + 1);
}
void OVUtility::SetFurthest(int level, int percent) {
    if (!GameDefine::KeepsRuns(level)) return;
    Store().SetInt("ORVANTIS_FURTHEST" + std::to_string(level), percent);
}
int OVUtility::GetFurthest(int level) {
    return std::clamp(Store().GetInt("ORVANTIS_FURTHEST" + std::to_string(level), 0), 0, 100);
}
LevelRecords OVUtility::GetLevelRecords(int level) {
    return LevelRecords{GetRecord(level), GetEasyRecord(level), GetMaxOpenLevel()};
}

void OVUtility::StoreFinishedRun(const FinishedRun& run, const LevelRecords& after) {
    // Leaving here skips the open level too, so such a run unlocks nothing.
    if (!GameDefine::KeepsRuns(run.level)) return;
    // The record of the kind not flown stays as it is, written or not.
    Store().SetAll({
        {run.easy ? EasyRecordKey(run.level) : RecordKey(run.level), run.easy ? after.easyRecord : after.record},
        {kOpenLevelKey, after.maxOpenLevel},
    });
}

void OVUtility::SetFirstLaunch(bool isFirstLaunch) { Store().SetInt("ORVANTIS_FIRST_LAUNCH", isFirstLaunch ? 1 : 0); }
// A missing flag reads as 1, so a fresh store counts as a first launch until SetFirstLaunch(false)
// is called.
bool OVUtility::IsFirstLaunch() { return Store().GetInt("ORVANTIS_FIRST_LAUNCH", 1) == 1; }
