#pragma once
// A made level as a file a player keeps or sends: its share code on one line, in the game's data
// folder. A name stays inside that folder: it is a plain file name ending in ".orv" (added when
// it has no ending), never a path, a step up or a file the game keeps (prefs.db); one that leads
// out of the folder through a link is refused too. Reading takes no more than a code can hold
// and checks the level as any pasted code is checked.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/MadeLevel.h"

class MadeLevelFile {
public:
    static constexpr std::string_view kExtension = ".orv";
    static constexpr size_t kMaxNameBytes = 64;

    /// Where NAME stands in DATADIR, or nothing with ERROR saying why in a player's words.
    static std::optional<std::filesystem::path> Resolve(const std::filesystem::path& dataDir, std::string_view name,
                                                        std::string& error);
    /// Writes LEVEL's code as NAME (beside it first, then renamed over it, so that a crash leaves
    /// the old file or the new one whole); false with ERROR.
    static bool Export(const std::filesystem::path& dataDir, std::string_view name, const MadeLevel& level,
                       std::string& error);
    /// The level in the file NAME, or nothing with ERROR.
    static std::optional<MadeLevel> Import(const std::filesystem::path& dataDir, std::string_view name,
                                           std::string& error);
    /// The level files in DATADIR, by name.
    static std::vector<std::string> List(const std::filesystem::path& dataDir);
};
