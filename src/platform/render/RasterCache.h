#pragma once
// Large SVG rasters kept on disk between runs. Rasterising the home screen's 1728x972 backdrop
// took 85 ms, nearly half of a window's start; reading the same pixels back takes a few. The
// key is the document's bytes, the raster size and the rasteriser's version, so a changed
// picture or library never shows an old raster, and the pixels are the rasteriser's own.
//
//   RasterCache cache(dataDir / "rasters");
//   SDL_Surface* s = cache.Load(svgText, 1728, 972);          // null: rasterise, then
//   cache.Save(svgText, 1728, 972, s);
//
// A file that does not read back exactly (truncated, foreign, another size, a link) is removed
// and counts as absent. The folder is kept under a byte bound, the least recently used files
// going first; the part files of writes cut short count against it and go at the next start.
// Nothing in it is reached through a link: a link planted as the folder is refused with a log
// line, and the cache works without it. Failing to write gives one log line and the cache stops
// saving.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

struct SDL_Surface;

namespace ov {

class DataFolder;

class RasterCache {
public:
    explicit RasterCache(std::filesystem::path dir, uint64_t maxBytes = kDefaultMaxBytes);

    /// The raster kept for DOCUMENT at WIDTH x HEIGHT (a new surface the caller frees), or null.
    SDL_Surface* Load(std::string_view document, int width, int height);
    /// Keeps SURFACE (32 bits a pixel) as the raster of DOCUMENT asked for at WIDTH x HEIGHT.
    void Save(std::string_view document, int width, int height, SDL_Surface* surface);
    /// Rasters smaller than this many pixels are cheaper to make than to read.
    static bool WorthKeeping(int width, int height) { return int64_t(width) * height >= 256 * 256; }

    uint64_t Hits() const { return hits_; }
    const std::filesystem::path& Dir() const { return dir_; }

    static constexpr uint64_t kDefaultMaxBytes = 48ull << 20;
    /// The largest file read.
    static constexpr uint64_t kMaxFileBytes = 16 + uint64_t(4096) * 4096 * 4;

private:
    std::string FileFor(std::string_view document, int width, int height) const;
    void Trim(DataFolder& folder);

    std::filesystem::path dir_;
    uint64_t maxBytes_;
    uint64_t hits_ = 0;
    bool writable_ = true;
    bool refusedFolder_ = false;
};

}  // namespace ov
