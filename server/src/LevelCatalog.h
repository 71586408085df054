#pragma once
// The service's own copy of the levels: what a submission is checked against before its replay.
#include <filesystem>
#include <map>
#include <optional>

#include "core/LevelContent.h"

namespace board {

class LevelCatalog {
public:
    /// Reads levels 1 to 50 from ASSETS; a level that cannot be read is not offered.
    explicit LevelCatalog(const std::filesystem::path& assets);
    const LevelContent* Find(int level) const;
    size_t Size() const { return levels_.size(); }

private:
    std::map<int, LevelContent> levels_;
};

}  // namespace board
