#pragma once
// How a world dresses a level: its backdrop and the tiles and colours of walls, rocks and spikes.
// Made levels wear the same dress as the shipped levels of their world, read from those levels
// themselves, so a change of a world's look reaches the levels players make too.
#include <filesystem>
#include <string>

#include "data/JsonView.h"

class WorldDress {
public:
    /// The section's Backdrop instance as template JSON text.
    std::string backdrop =
        R"({"template": "Prefabs/Level/Parts/Backdrop"})";
    std::string wallSprite = "Sprites/Game/wall";
    std::string spikeSprite = "Sprites/Game/spike";
    std::string rockFill = "#5B529E";
    std::string rockEdge = "#A3284E";
    double rockEdgeWidth = 0.09;

    /// The dress of WORLD (1..4), taken from its chapter's shipped levels under ASSETS, the first
    /// ones that show each part; what none of them shows keeps the first world's.
    static WorldDress ForWorld(int world, const std::filesystem::path& assets);

    /// Takes whatever LEVEL (a shipped level template) shows of its world; what it lacks stays as
    /// it was. Returns how many of the six things were found.
    int TakeFrom(const ov::JsonView& level);
    bool Complete() const { return found_ == kAll; }

private:
    static constexpr unsigned kAll = 0x3f;
    unsigned found_ = 0;
};
