#pragma once
// What the game remembers between launches: best times per level (with and without a shield),
// the highest open level and the first-launch flag; and the text form of run times.
#include <string>

class OVUtility {
public:
    /// Ticks as "mm:ss:ff" style text (three fields of hours, minutes and seconds of ticks).
    static std::string FormatTime(int count);

    static void SetRecord(int level, int count);
    static int GetRecord(int level);
    static void SetEasyRecord(int level, int count);
    static int GetEasyRecord(int level);
    static void SetMaxOpenLevel(int level);
    static int GetMaxOpenLevel();
    static void SetFirstLaunch(bool isFirstLaunch);
    static bool IsFirstLaunch();
};
