#pragma once
// What the game remembers between launches: best times per level (with and without a shield),
// the highest open level and the first-launch flag; per level the runs started and the furthest
// point a run reached; and the text form of run times.
#include <string>

#include "core/LevelRecords.h"

struct FinishedRun;

class OVUtility {
public:
    /// Ticks of 1/60 s as "mm:ss:ff": minutes, seconds and sixtieths of a second.
    static std::string FormatTime(int count);

    static void SetRecord(int level, int count);
    static int GetRecord(int level);
    static void SetEasyRecord(int level, int count);
    static int GetEasyRecord(int level);
    static void SetMaxOpenLevel(int level);
    static int GetMaxOpenLevel();
    /// Runs started on LEVEL ("ORVANTIS_ATTEMPTS" + level); a stored negative reads as 0.
    static void SetAttempts(int level, int attempts);
    static int GetAttempts(int level);
    /// One more run of LEVEL started; a count at the largest int stays there.
    static void CountAttempt(int level);
    /// The furthest point a run of LEVEL reached, in percent of the way from the start to the
    /// door ("ORVANTIS_FURTHEST" + level); 100 once finished. Stored values outside 0 to 100 are
    /// read clamped.
    static void SetFurthest(int level, int percent);
    static int GetFurthest(int level);
    /// The level's records and the open level, as stored.
    static LevelRecords GetLevelRecords(int level);
    /// Stores what RUN changed (the record of its kind and the open level) in one transaction:
    /// after a crash the store holds both or neither.
    static void StoreFinishedRun(const FinishedRun& run, const LevelRecords& after);
    static void SetFirstLaunch(bool isFirstLaunch);
    static bool IsFirstLaunch();
};
