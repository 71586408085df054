#pragma once
// The version of the game's code and tuning. Runs are only compared between equal versions:
// a leaderboard replays a run with its own copy of the game, which must fly it the same way.
// Raise it with any change that moves the player, the obstacles or the timing.
struct GameVersion {
    static constexpr const char* kText = "1.0.0";
};
