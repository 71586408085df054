#pragma once
// The fairness rules every level is held to, the fifty shipped ones and every level a player
// makes, judged on a level template's instance (its sections, checkpoints, door and lethal
// colliders as built):
//   fair to the eye: everything that kills is in view below the HUD at every aspect ratio the
//   game supports ("in-view"), a ring catches where it is drawn ("ring-drawn") and lets the player
//   out into a clear spot ("ring-exit"), the door is the exit and nothing that kills is within
//   reach of a player aiming at it ("door-exit"), every hazard is drawn where it can hurt and
//   moves with its picture ("drawn"), a laser gate shows its line while off and warns before it
//   comes on ("laser-line");
//   fair to a person: time to read a section before its first obstacle ("first-sight"), a whole
//   cycle of its first moving hazard seen before it can be touched ("mover-cycle"), and a way on
//   from every height a ring takes the player at for a hand that reacts 0.2 s late ("late-hand").
// Each fault names the rule, the object at fault and what is wrong.
#include <filesystem>
#include <string>
#include <vector>

#include "core/FlightModel.h"

namespace ov {
class Collider;
class GameObject;
}  // namespace ov

struct FairnessFault {
    std::string rule;
    const ov::GameObject* object = nullptr;  // the collider's object (or checkpoint) at fault; null for the level
    std::string message;
};

class LevelFairness {
public:
    static constexpr float kCruise = 4.2f;       // m/s, how fast a player drifts through a section
    static constexpr float kFastest = 5.0f;      // m/s, the fastest the robot flies forwards
    static constexpr float kReadingTime = 1.0f;  // s from a section's appearing to its first obstacle
    static constexpr float kReaction = 0.2f;     // s, the slowest reaction the levels are made for
    static constexpr int kWindowFrames = 8;      // frames the first correction after a ring may move

    /// An axis-aligned box in a section's own coordinates (its origin is the middle of the view).
    struct Box {
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        void Add(float x, float y);
        void Add(const Box& b) { Add(b.x0, b.y0), Add(b.x1, b.y1); }
        bool Empty() const { return x0 > x1; }
        bool Overlaps(const Box& b) const { return x0 <= b.x1 && b.x0 <= x1 && y0 <= b.y1 && b.y0 <= y1; }
        bool Contains(const Box& b, float slack) const;
        float DistanceTo(float x, float y) const;
    };

    /// A lethal collider of a section that is not its frame (the floor, the ceiling, the right
    /// wall), with everywhere it can be during play and what moves it (null when nothing does).
    struct Hazard {
        ov::Collider* collider;
        Box reach;
        const ov::GameObject* mover;
    };

    /// The player's collider as a circle (its centre's offset from the object, its radius) and
    /// where it starts, its flight, and the HUD's depth, read from the templates under ASSETS.
    explicit LevelFairness(const std::filesystem::path& assets);

    /// Every rule on LEVEL, the root of a level template's instance.
    std::vector<FairnessFault> Faults(ov::GameObject& level) const;
    /// Every rule but late-hand, in Faults' order: late-hand flies out of every ring and costs
    /// more than all the others together, so a caller that spreads the work runs it a ring at a time.
    std::vector<FairnessFault> FaultsBeforeLateHand(ov::GameObject& level) const;
    /// The rings (checkpoints, the door's too) of LEVEL, in the order the rules visit them.
    static int Rings(ov::GameObject& level);

    std::vector<FairnessFault> InView(ov::GameObject& level) const;
    std::vector<FairnessFault> RingsDrawn(ov::GameObject& level) const;
    std::vector<FairnessFault> RingExits(ov::GameObject& level) const;
    std::vector<FairnessFault> DoorExit(ov::GameObject& level) const;
    std::vector<FairnessFault> DrawnWhereTheyKill(ov::GameObject& level) const;
    std::vector<FairnessFault> LaserLines(ov::GameObject& level) const;
    std::vector<FairnessFault> FirstSight(ov::GameObject& level) const;
    std::vector<FairnessFault> MoverCycle(ov::GameObject& level) const;
    std::vector<FairnessFault> LateHand(ov::GameObject& level) const;
    /// Heights across a ring that late-hand takes the player out at, a fifth of the catch apart.
    static constexpr int kLateHandHeights = 11;
    /// late-hand out of the RING-th ring at its HEIGHT-th height alone (none out of the door, or
    /// out of range); a blocker that leaves no way through is told at every height. `LateHand`
    /// keeps the first fault of a ring.
    std::vector<FairnessFault> LateHand(ov::GameObject& level, int ring, int height) const;

    /// The part of the world in view at every supported aspect ratio, below the HUD.
    Box SafeView() const;
    float PlayerRadius() const { return r_; }
    /// The player's flight as its template tunes it.
    const FlightModel& Flight() const { return flight_; }
    static std::vector<Hazard> Hazards(ov::GameObject& section);
    /// The collider's outline as it stands now, as a box in SECTION's coordinates.
    static Box ColliderBox(const ov::GameObject& section, const ov::Collider& c);

private:
    float EntryFront(ov::GameObject& level, int id) const;

    float cx_ = 0, cy_ = 0, r_ = 0.31f, startX_ = -9, startY_ = 0.54f;
    FlightModel flight_;
    float hudPixels_ = 0;
};
