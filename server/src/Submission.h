#pragma once
// A run as a client submits it, read from the request body and checked before anything is
// stored: every field present with its type, every value within its bounds.
#include <functional>
#include <optional>
#include <string>

#include "core/LevelContent.h"

namespace board {

/// What the service knows of a level it keeps boards of (one of the fifty, or a published
/// one), or nothing.
using LevelLookup = std::function<std::optional<LevelContent>(int level)>;

struct Submission {
    std::string clientId;     // the installation's own id of this run: 8 to 64 of [A-Za-z0-9-]
    int level = 0;            // 1 to 50, or GameDefine::SharedLevelBase and a published level's id
    int ticks = 0;
    bool shield = false;
    std::string version;      // the game's version, which must be the service's own
    std::string levelHash;    // LevelContent::hash of the level the run was flown on
    std::string trace;        // RunTrace text
    std::string name;         // the display name the player chose

    /// Reads BODY (JSON). Nothing, with ERROR the reason to show the player, for a body that is
    /// not a submission or asks for something the service cannot accept (another version or
    /// layout of the level, a trace longer than the level allows).
    static std::optional<Submission> Parse(const std::string& body, const LevelLookup& levels, std::string& error);
    /// An installation's id of a request: 8 to 64 of [A-Za-z0-9-].
    static bool IsClientId(const std::string& id);
    /// Whether LEVEL is a number a board can have: one of the fifty or a published level's.
    static bool IsBoardLevel(long long level);
};

}  // namespace board
