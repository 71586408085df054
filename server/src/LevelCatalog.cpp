/*
 * Reads the built-in levels once at construction; Find returns null for an absent level, or a
 * pointer into the map that is valid while the catalog lives.
 */
#include "LevelCatalog.h"

#include "core/GameDefine.h"

namespace board {

LevelCatalog::LevelCatalog(const std::filesystem::path& assets) {
    for (int level = 1; level <= GameDefine::MaxLevel; ++level)
        if (std::optional<LevelContent> content = LevelContent::Read(assets, level)) levels_.emplace(level, *content);
}

const LevelContent* LevelCatalog::Find(int level) const {
    auto it = levels_.find(level);
    return it == levels_.end() ? nullptr : &it->second;
}

}  // namespace board
