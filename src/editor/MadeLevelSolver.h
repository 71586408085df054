#pragma once
// Finds a way through a made level: the inputs, from the tap to start, that fly the robot to its
// door. It searches a model of the game rather than the game (one game runs in a process): the
// robot's flight (FlightModel) and every piece where the game's animation puts it at each moment
// after its section appears (MadeLevelHazards). The search goes in slices of bounded work, so the
// editor keeps drawing while it runs, and reads no clock: the same level gives the same answer on
// every machine, the game's and the leaderboard service's.
//
// A found way is a list of input segments; `DriverLines` writes it as the driver's commands, to be
// run with the level up on its tap-to-start screen (as after `editor fly` and 30 frames).
#include <memory>
#include <string>
#include <vector>

#include "editor/MadeLevel.h"

class MadeLevelSolver {
public:
    enum class State { Searching, Found, NoWay };

    /// Frames (1/120 s) the thrust is held or let go for, one segment of a way.
    struct Segment {
        int frames = 0;
        bool hold = false;
    };

    /// Where the search got furthest: the section (from 1), the point of the robot there (section
    /// coordinates), and the piece that stopped the best try (-1 for the floor, the ceiling or
    /// the right wall).
    struct Furthest {
        int section = 1;
        float x = 0, y = 0;
        int piece = -1;
    };

    /// Work units a call of `Run` does by default: under a millisecond on a desktop
    /// (bench/made_level_solver_bench), so the editor gives a search a slice every frame.
    static constexpr int kSliceWork = 8000;

    /// LEVEL must have no problems (MadeLevel::Problems); a level with some is NoWay at once.
    explicit MadeLevelSolver(const MadeLevel& level);
    ~MadeLevelSolver();
    MadeLevelSolver(const MadeLevelSolver&) = delete;
    MadeLevelSolver& operator=(const MadeLevelSolver&) = delete;

    /// Searches on for about WORK units (a unit is one robot state flown one step against one
    /// section's pieces); false once the search is over (found or no way).
    bool Run(int work = kSliceWork);
    /// Runs to the end (for the server and tests); the final state.
    State Finish();

    State state() const { return state_; }
    /// How far the search has got, 0 to 1 (1 when it is over).
    float Progress() const;
    /// The way found (empty until Found).
    const std::vector<Segment>& Way() const { return way_; }
    /// The way as driver commands: "tap 640 360", "release", then hold/release and frames lines,
    /// and "frames 240" for the level complete screen.
    std::vector<std::string> DriverLines() const;
    Furthest furthest() const { return furthest_; }

private:
    State state_ = State::Searching;
    std::vector<Segment> way_;
    Furthest furthest_;
    struct Search;
    std::unique_ptr<Search> search_;
};
