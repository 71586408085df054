/*
 * Finds the look of a world, its backdrop and the art of its walls, spikes and rocks, by reading
 * the game's own level files. ForWorld goes through the world's levels in number order and feeds
 * each to TakeFrom, which takes the first usable example of each part and marks it in the bits of
 * found_. The reading stops once Complete() is true. Results are cached per world and asset folder
 * under a lock, so later calls open no files.
 */
#include "editor/WorldDress.h"

#include <bit>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <utility>

#include "core/GameDefine.h"
#include "data/JsonDocument.h"

namespace {

// The steps are chained without checks; callers test the type of what comes out before they use
// it.
ov::JsonView RootComponent(const ov::JsonView& node, const char* type) {
    return node.Get("overrides").Get("").Get("components").Get(type);
}

}  // namespace

// Made to be called for one level after another: found_ carries over, so earlier finds stay and
// later levels fill just the gaps.
int WorldDress::TakeFrom(const ov::JsonView& level) {
    const ov::JsonView sections = level.Get("children");
    for (size_t s = 0; s < sections.Size(); ++s) {
        const ov::JsonView children = sections.At(s).Get("children");
        for (size_t i = 0; i < children.Size(); ++i) {
            const ov::JsonView child = children.At(i);
            const ov::JsonView tpl = child.Get("template");
            if (!tpl.IsString()) continue;
            const std::string name = tpl.AsString();
            if (name == "Prefabs/Level/Parts/Backdrop" && !(found_ & 1u)) {
                // The backdrop is kept as its whole node in JSON text, while the other parts give
                // up single values.
                backdrop = child.Dump();
                found_ |= 1u;
            } else if (name == "Prefabs/Obstacles/Wall" && !(found_ & 2u)) {
                const ov::JsonView art = RootComponent(child, "SpriteRenderer");
                const ov::JsonView sprite = art.Get("sprite");
                // A wall drawn in another mode than the template's slices is a floor or a ceiling
                // in its world's band art: one picture for a 25 m slab, not a tile for a pillar.
                if (sprite.IsString() && !art.Get("drawMode").IsString()) {
                    wallSprite = sprite.AsString();
                    // The bit is set only once a sprite has been taken, so a wall that does not
                    // qualify leaves the search open for the next one.
                    found_ |= 2u;
                }
            } else if (name == "Prefabs/Obstacles/Spikes" && !(found_ & 4u)) {
                const ov::JsonView sprite = RootComponent(child, "SpriteRenderer").Get("sprite");
                if (sprite.IsString()) {
                    spikeSprite = sprite.AsString();
                    found_ |= 4u;
                }
            } else if (name == "Prefabs/Obstacles/Rock" && !(found_ & 8u)) {
                const ov::JsonView shape = RootComponent(child, "SpriteShape");
                // The three values are taken together or not at all, so the fill of one rock is
                // not mixed with the edge of another.
                if (shape.Get("fillColor").IsString() && shape.Get("edgeColor").IsString() &&
                    shape.Get("edgeWidth").IsNumber()) {
                    rockFill = shape.Get("fillColor").AsString();
                    rockEdge = shape.Get("edgeColor").AsString();
                    rockEdgeWidth = shape.Get("edgeWidth").AsNumber();
                    // One bit for each of the three values, so a rock adds 3 to the count
                    // returned; with all parts found it is 1 + 1 + 1 + 3 = 6.
                    found_ |= 8u | 16u | 32u;
                }
            }
        }
    }
    return std::popcount(found_);
}

WorldDress WorldDress::ForWorld(int world, const std::filesystem::path& assets) {
    WorldDress dress;
    // Worlds count from 1. One out of range gets the default dress and never reaches the cache.
    if (world < 1 || world > static_cast<int>(GameDefine::LevelNumberBeginArr.size())) return dress;
    // Reading a world's levels is milliseconds (tens in a page), spent on every redraw of the
    // editor and every Publish; the shipped levels do not change while the game runs.
    static std::mutex guard;
    static std::map<std::pair<int, std::string>, WorldDress> read;
    // The lock is held while the files are read, so a second caller for the same world waits and
    // then finds the entry instead of reading it all again.
    const std::lock_guard<std::mutex> lock(guard);
    const auto key = std::make_pair(world, assets.string());
    if (auto it = read.find(key); it != read.end()) return it->second;
    const size_t chapter = static_cast<size_t>(world - 1);
    for (int n = GameDefine::LevelNumberBeginArr[chapter]; n <= GameDefine::LevelNumberEndArr[chapter] && !dress.Complete();
         ++n) {
        std::ifstream in(assets / "Prefabs" / "Level" / ("Level" + std::to_string(n) + ".json"), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        const ov::JsonDocument doc = ov::JsonDocument::Parse(text.str());
        // A level that cannot be read or parsed adds nothing, and the loop goes on to the next.
        if (doc.IsValid()) dress.TakeFrom(doc.Root());
    }
    // An incomplete dress is cached too, so a world that lacks a part is not searched again on
    // each call; that part keeps its default.
    read.emplace(key, dress);
    return dress;
}
