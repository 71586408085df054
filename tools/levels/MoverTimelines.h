#pragma once
// Where a level's moving hazards are at every moment after their section appears. A section's
// machinery starts when its section is shown and does not depend on the player, so the timeline is
// the same on every run: it is recorded once, by a forked copy of the game whose player is taken
// out of the way, into memory shared with every later try of the same level.
#include <vector>

#include "physics/Collider.h"

namespace ov {
class Application;
}

namespace levels {

class MoverTimelines {
public:
    static constexpr int kSections = 12;
    static constexpr int kShapes = 40;
    static constexpr int kPoints = 12;
    static constexpr int kEvery = 2;       // frames between samples
    static constexpr int kSamples = 900;   // 15 s of play at 120 frames a second

    MoverTimelines();
    ~MoverTimelines();
    MoverTimelines(const MoverTimelines&) = delete;
    MoverTimelines& operator=(const MoverTimelines&) = delete;

    bool Has(int section) const;
    /// Records MOVERS (the moving lethal colliders of SECTION, just shown) from this frame on.
    void Record(ov::Application& app, int section, const std::vector<ov::Collider*>& movers);
    /// Mover I of SECTION, FRAMES after the section was shown; false when it is not known.
    bool Get(int section, int i, int frames, ov::ColliderGeometry& g, float box[4]) const;

private:
    struct Entry {
        int kind;
        int n;
        float radius;
        float box[4];
        float pts[kPoints][2];
    };
    struct Store {
        int recorded[kSections];
        Entry entries[kSections][kSamples][kShapes];
    };
    Store* store_ = nullptr;
};

}  // namespace levels
