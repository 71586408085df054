#pragma once
// The service's replay engine: the game itself, headless, in this process, on the service's own
// copy of the assets. A run is flown again from a fresh data folder by the very code that flew
// it, its recorded thrust fed in step by step through the driver's hold and release.
#include <filesystem>
#include <string>
#include <vector>

#include "app/Application.h"

#include "core/RunTrace.h"
#include "editor/MadeLevel.h"

namespace board {

struct ReplayResult {
    bool reachedDoor = false;
    int ticks = 0;              // the run timer when the run ended (at the door or the crash)
    bool shieldUsed = false;    // the run started with a banked shield
    size_t stepsFlown = 0;      // steps of the run until it ended
    std::string ghost;          // the ghost text of the run (GhostRun::Encode) when it reached the door
};

class Replayer {
public:
    /// ASSETS: the game's assets; SCRATCH: a folder this replayer may empty and use.
    Replayer(std::filesystem::path assets, std::filesystem::path scratch);

    /// Flies LEVEL with TRACE; with SHIELD, one shield is banked for the level first, as a
    /// watched ad would have. A published level comes with MADE, played as level LEVEL as the
    /// game plays a downloaded one.
    ReplayResult Fly(int level, bool shield, const RunTrace& trace, const MadeLevel* made = nullptr) const;
    /// The fairness rules LEVEL breaks, the editor's and the shipped levels' (MadeLevelFairness),
    /// judged in a game of its own as the editor judges them.
    std::vector<MadeProblem> Judge(const MadeLevel& level) const;

private:
    /// A headless game's options on a freshly emptied scratch folder.
    ov::AppOptions FreshGame() const;

    std::filesystem::path assets_;
    std::filesystem::path scratch_;
};

}  // namespace board
