#include "core/FinishedRun.h"

#include <algorithm>

#include "core/GameDefine.h"

FinishedRun::Outcome FinishedRun::Decide(const LevelRecords& before) const {
    Outcome out;
    out.after = before;
    const int record = easy ? before.easyRecord : before.record;
    out.newRecord = record != 0 && ticks < record;
    // Beside the badge the beaten record still shows (the new time is this run's own text); a
    // first completion shows the run itself as the best.
    out.bestShown = record != 0 ? record : ticks;
    const int stored = record != 0 && ticks >= record ? record : ticks;
    (easy ? out.after.easyRecord : out.after.record) = stored;
    // Finishing a level opens the next one; replaying an old level never closes any. A level
    // made in the editor stands outside the chapters: it opens nothing and has no next.
    if (GameDefine::IsMadeLevel(level)) return out;
    out.after.maxOpenLevel = std::max(before.maxOpenLevel, level + 1);
    out.offerNext = level < GameDefine::MaxLevel;
    return out;
}
