#pragma once
// What the game keeps about one level between launches, read and written as one.

struct LevelRecords {
    int record = 0;        // best ticks without a shield; 0 when the level was never finished so
    int easyRecord = 0;    // best ticks with a shield; 0 likewise
    int maxOpenLevel = 1;  // the highest level the player may start (for every level alike)

    bool operator==(const LevelRecords&) const = default;
};
