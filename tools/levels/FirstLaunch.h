#pragma once
// The block every trace and every modelled try starts with, kept in tests/traces/first_launch.drive
// between "# first launch: begin" and "# first launch: end": the game's first launch as a player
// goes through it.
#include <filesystem>
#include <string>
#include <vector>

namespace levels {

/// The block's lines, markers included; false (with a line on stderr) when FILE has none.
bool ReadFirstLaunch(const std::filesystem::path& file, std::vector<std::string>& lines);

}  // namespace levels
