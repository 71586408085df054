#pragma once
// Nine-slice borders of sprites, from assets/Sprites/UI/slices.json (and assets/Sprites/slices.json
// when present): {"UI/panel": [left, top, right, bottom], ...} in the sprite's authored pixels.
// Keys may be written with or without the "Sprites/" prefix.
#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>

namespace ov {

using SliceBorders = std::array<float, 4>;  ///< left, top, right, bottom

class SliceTable {
public:
    /// ASSETSDIR, when given, is asked for the folder at the first lookup (the engine may start
    /// after the renderer).
    explicit SliceTable(std::function<std::filesystem::path()> assetsDir = {}) : assetsDir_(std::move(assetsDir)) {}

    /// Reads the tables under ASSETSDIR/Sprites; a broken file logs one line and adds nothing.
    void Load(const std::filesystem::path& assetsDir);
    /// Reads one table file (tests, tools); false after one log line when it is unusable.
    bool LoadFile(const std::filesystem::path& file);
    /// Borders of a sprite given by resource path ("Sprites/UI/panel"), or none.
    std::optional<SliceBorders> Find(const std::string& sprite);
    bool Loaded() const { return loaded_; }
    size_t Size() const { return borders_.size(); }

private:
    static std::string Normalize(const std::string& key);
    std::function<std::filesystem::path()> assetsDir_;
    std::unordered_map<std::string, SliceBorders> borders_;
    bool loaded_ = false;
};

}  // namespace ov
