// Raster files of any content: the pixels of exactly such a file or nothing, never more memory
// than the file's own size says. The first bytes also name a file of the folder, read through
// the cache as it reads its own (a part file's owner, the bound on reading).
#include <SDL.h>

#include "FuzzSupport.h"
#include "render/RasterCache.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes = ov::fuzz::Text(data, size);
    if (SDL_Surface* s = ov::RasterCache::Decode(bytes)) {
        if (bytes.size() != 16 + size_t(s->w) * size_t(s->h) * 4 || s->w > int(ov::RasterCache::kMaxSide) ||
            s->h > int(ov::RasterCache::kMaxSide))
            __builtin_trap();
        SDL_FreeSurface(s);
    }
    const std::string name = bytes.substr(0, bytes.find('\0'));
    if (const std::optional<long> pid = ov::RasterCache::PartOwner(name); pid && *pid < 0) __builtin_trap();
    return 0;
}
