#pragma once
// A person playing a level, as the level tools model one: it sees the level as drawn (only the
// section on screen; the next one is unknown until its ring is taken), acts a reaction time after
// it decides, lands each press and release with a timing error, and plans only a short way ahead.
// It flies the real game, one frame at a time, through the driver's hold and release.
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "core/FlightModel.h"
#include "physics/Collider.h"

namespace ov {
class Application;
class GameObject;
}

namespace levels {

class MoverTimelines;

/// How a kind of player plays.
struct Skill {
    std::string name;
    float reaction;   // seconds from a decision to the press or release it makes
    float spread;     // seconds, the standard deviation of where a press or release lands
    float lookAhead;  // seconds of flight planned ahead
};

/// The kinds of player the levels are measured with, slowest first.
const std::vector<Skill>& Skills();

struct TryOutcome {
    bool won = false;
    int section = 1;           // where the try ended
    float seconds = 0;         // from the tap to start
    float sinceSection = 0;    // seconds since that section appeared
    std::string killer;        // what ended it, when it crashed
};

class PlayerModel {
public:
    PlayerModel(ov::Application& app, const Skill& skill, uint64_t seed, MoverTimelines& movers);

    /// A first input: the thrust for the first SECONDS of the run is HELD(t), whatever the model
    /// would do; it watches meanwhile and takes over when they are up.
    void ForceOpening(float seconds, std::function<bool(float)> held);

    /// Flies from just after the tap to start until the door, a crash or MAXSECONDS.
    TryOutcome Fly(float maxSeconds = 150);

private:
    struct Shape {
        ov::ColliderGeometry world;  // static shapes
        float box[4];
        int mover = -1;              // index into the timeline for moving ones
    };

    void EnterSection(int section);
    void Decide();
    float Clearance(const FlightState& s, int frame) const;
    float Search(const FlightState& s, int frame, int depth, bool last, float minClear, bool& firstHold) const;
    float Terminal(const FlightState& s) const;
    bool Recoverable(const FlightState& s, float blind) const;
    bool InRing(const FlightState& s) const;
    bool IntendedAt(int frame) const;
    bool ActualAt(int frame) const;
    void Intend(int frame, bool hold);

    ov::Application& app_;
    Skill skill_;
    std::mt19937_64 rng_;
    MoverTimelines& movers_;
    FlightModel flight_;
    ov::GameObject* level_ = nullptr;
    ov::GameObject* player_ = nullptr;
    float centreX_ = 0, centreY_ = 0, radius_ = 0.31f;

    int frame_ = 0;  // frames since the tap
    int section_ = 0;
    int shownAt_ = 0;  // frame the current section appeared
    std::vector<Shape> shapes_;
    float floorTop_ = -1e9f, ceilingBottom_ = 1e9f;
    float ringX_ = 0, ringY_ = 0, ringCatch_ = 1;
    bool finalRing_ = false;

    int reactionFrames_ = 24;
    int forcedUntil_ = 0;
    std::function<bool(float)> forced_;
    std::vector<std::pair<int, bool>> intended_;  // changes the model decided on, by frame
    std::vector<std::pair<int, bool>> actual_;    // the same, as the hand lands them
    FlightState now_;
};

}  // namespace levels
