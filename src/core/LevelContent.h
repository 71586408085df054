#pragma once
// What a leaderboard needs to know of a level's file: a hash of its exact content (a run is
// only comparable with runs of the same layout) and how many sections it has (a run's length is
// bounded by it).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

class LevelContent {
public:
    /// Each section may take this long at most; with the door's walk, no real run comes near.
    static constexpr size_t kMaxStepsPerSection = 50 * 60;

    /// 64-bit FNV-1a of the file's bytes in 16 hex digits: it tells two layouts apart; it is no
    /// protection against a forger, which the replay is.
    std::string hash;
    int sections = 0;

    /// Reads ASSETS/Prefabs/Level/Level<LEVEL>.json; nothing when it cannot be read.
    static std::optional<LevelContent> Read(const std::filesystem::path& assets, int level);
    /// The longest trace a run of this level may have.
    size_t MaxSteps() const { return static_cast<size_t>(sections) * kMaxStepsPerSection; }
    /// The hash of TEXT as Read computes it.
    static std::string HashOf(const std::string& text);
};
