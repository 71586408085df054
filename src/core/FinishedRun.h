#pragma once
// A run that reached the door, and what it changes in the records: decided from the run and the
// records before it alone, with no screen and no disk, so every case is a line of a table.
#include "core/LevelRecords.h"

struct FinishedRun {
    int level = 0;
    int ticks = 0;      // the run's time in ticks of 1/60 s
    bool easy = false;  // flown with a banked shield: judged against the shield record

    struct Outcome {
        LevelRecords after;      // the records to store, all at once
        bool newRecord = false;  // a stored record of the run's kind was beaten (the badge)
        int bestShown = 0;       // the best of the run's kind shown beside this run's time
        bool offerNext = false;  // a level follows this one
    };

    Outcome Decide(const LevelRecords& before) const;
};
