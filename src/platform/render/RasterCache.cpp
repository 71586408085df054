/*
 * Stores 32-bit pixel surfaces as one file each, a small header followed by tightly packed rows,
 * and hands them back as new surfaces. Loading and saving both derive the file name from the same
 * hash, so a raster is found again only for the same document, requested size and SDL_image
 * version. File modification times serve as the record of use: a successful load refreshes them,
 * and the trim after each successful save deletes from the oldest. Disk errors are not thrown by
 * the checked calls but end as a null surface or as saving switched off.
 */
#include "render/RasterCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <system_error>
#include <vector>

#include <unistd.h>

#include "base/Log.h"

namespace ov {
namespace {

constexpr char kMagic[4] = {'O', 'V', 'R', '1'};
constexpr const char* kExtension = ".raster";

// Written to disk as raw memory, 16 bytes in the machine's own byte order. Changing the layout
// calls for a new kMagic, or old files would be misread.
struct Header {
    char magic[4];
    uint32_t format;
    uint32_t width;
    uint32_t height;
};

// H takes the hash so far, so calls can be chained: hashing the tag from the document's hash
// equals hashing both back to back.
uint64_t Fnv1a(std::string_view bytes, uint64_t h = 1469598103934665603ull) {
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

}  // namespace

RasterCache::RasterCache(std::filesystem::path dir, uint64_t maxBytes) : dir_(std::move(dir)), maxBytes_(maxBytes) {}

std::filesystem::path RasterCache::FileFor(std::string_view document, int width, int height) const {
    const SDL_version* image = IMG_Linked_Version();
    const std::string tag = std::to_string(image->major) + "." + std::to_string(image->minor) + "." +
                            std::to_string(image->patch) + ":" + std::to_string(width) + "x" + std::to_string(height);
    char name[64];
    std::snprintf(name, sizeof name, "%016llx-%dx%d%s", static_cast<unsigned long long>(Fnv1a(tag, Fnv1a(document))),
                  width, height, kExtension);
    return dir_ / name;
}

// A hit needs the header, the exact file size and every row to check out; otherwise the file is
// deleted and the caller gets null, as for a plain miss.
SDL_Surface* RasterCache::Load(std::string_view document, int width, int height) {
    if (width < 1 || height < 1) return nullptr;
    const std::filesystem::path file = FileFor(document, width, height);
    std::ifstream in(file, std::ios::binary);
    if (!in) return nullptr;
    // The rasteriser may answer a pixel off the size asked for: the file holds what it made.
    Header h{};
    std::error_code ec;
    // The size is compared before any surface is allocated: a 1728x972 raster must be 16 + 1728 *
    // 972 * 4 = 6718480 bytes.
    const uintmax_t size = std::filesystem::file_size(file, ec);
    SDL_Surface* s = nullptr;
    if (!ec && in.read(reinterpret_cast<char*>(&h), sizeof h) && std::memcmp(h.magic, kMagic, sizeof kMagic) == 0 &&
        h.width >= 1 && h.height >= 1 && h.width <= 16384 && h.height <= 16384 &&
        size == sizeof(Header) + uint64_t(h.width) * h.height * 4 && SDL_ISPIXELFORMAT_PACKED(h.format) &&
        SDL_BITSPERPIXEL(h.format) == 32)
        s = SDL_CreateRGBSurfaceWithFormat(0, int(h.width), int(h.height), 32, h.format);
    bool ok = s != nullptr;
    // Rows are read one at a time because the surface's pitch may exceed width * 4, while the file
    // holds no padding.
    for (int y = 0; ok && y < s->h; ++y)
        ok = static_cast<bool>(in.read(static_cast<char*>(s->pixels) + size_t(y) * s->pitch, std::streamsize(s->w) * 4));
    if (!ok) {
        if (s) SDL_FreeSurface(s);
        in.close();
        std::filesystem::remove(file, ec);  // not what this cache wrote, or cut short: made again
        return nullptr;
    }
    ++hits_;
    std::filesystem::last_write_time(file, std::filesystem::file_time_type::clock::now(), ec);  // recently used
    return s;
}

// The surface stays the caller's. WIDTH and HEIGHT only form the key; the header records the
// surface's real size.
void RasterCache::Save(std::string_view document, int width, int height, SDL_Surface* surface) {
    if (!writable_ || !surface || width < 1 || height < 1 || surface->format->BytesPerPixel != 4) return;
    std::error_code ec;
    std::filesystem::create_directories(dir_, ec);
    const std::filesystem::path file = FileFor(document, width, height);
    // Written beside and renamed: a run cut short never leaves a half file under the real name.
    const std::filesystem::path part = file.string() + ".part" + std::to_string(getpid());
    bool ok = false;
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        Header h{};
        std::memcpy(h.magic, kMagic, sizeof kMagic);
        h.format = surface->format->format;
        h.width = uint32_t(surface->w);
        h.height = uint32_t(surface->h);
        ok = static_cast<bool>(out.write(reinterpret_cast<const char*>(&h), sizeof h));
        for (int y = 0; ok && y < surface->h; ++y)
            ok = static_cast<bool>(out.write(static_cast<const char*>(surface->pixels) + size_t(y) * surface->pitch,
                                             std::streamsize(surface->w) * 4));
        // Closing flushes the buffered bytes, so a full disk may show only here, and must be
        // noticed before the rename.
        out.close();
        ok = ok && !out.fail();
    }
    if (ok) std::filesystem::rename(part, file, ec);
    if (!ok || ec) {
        std::filesystem::remove(part, ec);
        writable_ = false;
        Log::Info("raster cache: cannot write into " + dir_.string() + "; large pictures are rasterised at each start");
        return;
    }
    Trim();
}

void RasterCache::Trim() {
    struct Kept {
        std::filesystem::path path;
        std::filesystem::file_time_type used;
        uintmax_t bytes;
    };
    std::vector<Kept> files;
    uint64_t total = 0;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(dir_, ec), end; !ec && it != end; it.increment(ec)) {
        // Part files end in ".part" and a process id, so they are neither counted nor deleted
        // here.
        if (it->path().extension() != kExtension) continue;
        std::error_code e2;
        Kept k{it->path(), it->last_write_time(e2), it->file_size(e2)};
        if (e2) continue;
        total += k.bytes;
        files.push_back(std::move(k));
    }
    if (total <= maxBytes_) return;
    // Oldest first, so the raster just saved is normally the last to go.
    std::sort(files.begin(), files.end(), [](const Kept& a, const Kept& b) { return a.used < b.used; });
    for (const Kept& k : files) {
        if (total <= maxBytes_) break;
        std::filesystem::remove(k.path, ec);
        total -= k.bytes;
    }
}

}  // namespace ov
