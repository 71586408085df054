#pragma once
// The ghost of the player's best run of a level: records every run's poses, splits and time,
// keeps the fastest finished run with the records, and replays it faint behind the player while
// the run goes on, step for step, so an identical flight sits exactly on it. At each checkpoint
// it tells how far the run is ahead of or behind the ghost. Ghosts can be switched off.
#include <optional>
#include <string>
#include <unordered_set>

#include "core/GhostRun.h"
#include "scene/Component.h"
#include "scene/GameObject.h"
#include "scene/Object.h"
#include "templates/ComponentType.h"

class GhostManager : public ov::Component {
    OV_COMPONENT(GhostManager)
public:
    /// Stored 1 when the player switched ghosts off.
    static constexpr const char* kGhostsOffKey = "OV_GhostsOff";
    /// The stored ghost of a level is under this key followed by the level number.
    static constexpr const char* kGhostKey = "ORVANTIS_GHOST";

    /// How solid the ghost is drawn.
    float ghostAlpha = 0.35f;

    static bool GhostsOn();
    static void SetGhostsOn(bool on);
    /// The stored ghost of LEVEL; none when there is none or its text is damaged (logged once
    /// for the same damaged text).
    std::optional<GhostRun> LoadGhost(int level);

    /// A run of LEVEL starts: recording begins, and the stored ghost (when ghosts are on) comes
    /// into the level as a faint copy of the player.
    void BeginRun(int level);
    /// A checkpoint was passed at TICKS: kept as a split; the answer is the run's lead over the
    /// ghost there in ticks (negative: ahead), or nothing without a ghost.
    std::optional<int> PassCheckpoint(int ticks);
    /// The door was reached at TICKS: the run becomes the level's ghost when it is the fastest.
    void FinishRun(int ticks);
    /// The run ended without the door (a crash, a restart, home): nothing is kept.
    void EndRun();

    /// The ghost being replayed, or null.
    const GhostRun* Ghost() const { return ghost_ ? &*ghost_ : nullptr; }
    /// The run being recorded.
    const GhostRun& Recording() const { return current_; }
    /// The ghost's pose after as many steps as this run has taken, exactly as recorded.
    std::optional<GhostRun::Pose> PoseAtStep() const;
    ov::GameObject* GhostObject() const { return ghostGo_.Get(); }

protected:
    void OnFixedUpdate() override;
    void OnUpdate() override;

private:
    bool Running() const;

    bool recording_ = false;
    int level_ = 0;
    GhostRun current_;
    std::optional<GhostRun> ghost_;
    ov::Handle<ov::GameObject> ghostGo_;
    std::unordered_set<std::string> reportedDamaged_;  // key and text hash of each damaged row logged
};
