#include "render/RasterCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include "base/Log.h"
#include "data/DataFolder.h"
#include "render/RasterFile.h"

namespace ov {
namespace {

constexpr const char* kExtension = RasterFile::kExtension;

// H takes the hash so far, so calls can be chained: hashing the tag from the document's hash
// equals hashing both back to back.
uint64_t Fnv1a(std::string_view bytes, uint64_t h = 1469598103934665603ull) {
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

bool WriteAll(int fd, const void* data, size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= size_t(n);
    }
    return true;
}

/// The pixels of a raster file's bytes (RasterFile), or null when they are not exactly such a file.
SDL_Surface* Decode(std::string_view bytes) {
    // The rasteriser may answer a pixel off the size asked for: the file holds what it made.
    const std::optional<RasterFile::Layout> l = RasterFile::Read(bytes);
    if (!l) return nullptr;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, int(l->width), int(l->height), 32, l->format);
    if (!s) return nullptr;
    if (s->format->BytesPerPixel != 4 || s->pitch < s->w * 4) {
        SDL_FreeSurface(s);
        return nullptr;
    }
    for (int y = 0; y < s->h; ++y)
        std::memcpy(static_cast<char*>(s->pixels) + size_t(y) * s->pitch,
                    bytes.data() + RasterFile::kHeaderBytes + size_t(y) * s->w * 4, size_t(s->w) * 4);
    return s;
}

}  // namespace

RasterCache::RasterCache(std::filesystem::path dir, uint64_t maxBytes) : dir_(std::move(dir)), maxBytes_(maxBytes) {
    // Writes cut short by a kill leave their part files behind: nothing else would ever remove
    // them, and they take room under the same bound as the rasters.
    DataFolder folder(dir_.parent_path(), dir_.filename(), DataFolder::Create::No);
    if (!folder.IsOpen()) return;
    for (const DataFolder::Entry& e : folder.List()) {
        const std::optional<long> pid = RasterFile::PartOwner(e.name);
        if (!pid) continue;
        // Another copy of the game may be writing it at this moment.
        if (*pid != long(getpid()) && ::kill(pid_t(*pid), 0) == 0) continue;
        folder.Remove(e.name);
    }
    Trim(folder);
}

std::string RasterCache::FileFor(std::string_view document, int width, int height) const {
    const SDL_version* image = IMG_Linked_Version();
    const std::string tag = std::to_string(image->major) + "." + std::to_string(image->minor) + "." +
                            std::to_string(image->patch) + ":" + std::to_string(width) + "x" + std::to_string(height);
    char name[64];
    std::snprintf(name, sizeof name, "%016llx-%dx%d%s", static_cast<unsigned long long>(Fnv1a(tag, Fnv1a(document))),
                  width, height, kExtension);
    return name;
}

SDL_Surface* RasterCache::Load(std::string_view document, int width, int height) {
    if (width < 1 || height < 1) return nullptr;
    DataFolder folder(dir_.parent_path(), dir_.filename(), DataFolder::Create::No);
    if (!folder.IsOpen()) {
        // No folder yet is the first run; anything else (a link planted there) is said once.
        if (folder.Errno() != ENOENT && !refusedFolder_) {
            refusedFolder_ = true;
            Log::Info("raster cache: " + folder.Why() + "; large pictures are rasterised at each start");
        }
        return nullptr;
    }
    const std::string name = FileFor(document, width, height);
    std::string bytes;
    // A raster is never larger than the whole cache may be.
    if (!folder.ReadFile(name, size_t(std::min<uint64_t>(maxBytes_, kMaxFileBytes)), bytes)) {
        if (folder.Errno() != ENOENT) {
            Log::Info("raster cache: " + folder.Why() + "; it is made again");
            folder.Remove(name);  // a link is removed itself, never what it points at
        }
        return nullptr;
    }
    SDL_Surface* s = Decode(bytes);
    if (!s) {
        folder.Remove(name);  // not what this cache wrote, or cut short: made again
        return nullptr;
    }
    ++hits_;
    folder.Touch(name);  // recently used
    return s;
}

void RasterCache::Save(std::string_view document, int width, int height, SDL_Surface* surface) {
    if (!writable_ || !surface || width < 1 || height < 1 || surface->format->BytesPerPixel != 4) return;
    DataFolder folder(dir_.parent_path(), dir_.filename(), DataFolder::Create::Yes);
    const std::string name = FileFor(document, width, height);
    // Written beside and renamed: a run cut short never leaves a half file under the real name.
    const std::string part = name + ".part" + std::to_string(getpid());
    bool ok = false;
    const int fd = folder.OpenFile(part, O_WRONLY | O_CREAT | O_TRUNC);
    if (fd >= 0) {
        const std::string header =
            RasterFile::Header({surface->format->format, uint32_t(surface->w), uint32_t(surface->h)});
        ok = WriteAll(fd, header.data(), header.size());
        for (int y = 0; ok && y < surface->h; ++y)
            ok = WriteAll(fd, static_cast<const char*>(surface->pixels) + size_t(y) * surface->pitch, size_t(surface->w) * 4);
        ok = ::close(fd) == 0 && ok;
    }
    if (ok) ok = folder.Rename(part, name);
    if (!ok) {
        folder.Remove(part);
        writable_ = false;
        Log::Info("raster cache: cannot write into " + dir_.string() + (folder.Why().empty() ? "" : " (" + folder.Why() + ")") +
                  "; large pictures are rasterised at each start");
        return;
    }
    Trim(folder);
}

void RasterCache::Trim(DataFolder& folder) {
    // Part files of a writer still running count against the bound; they are never removed here.
    std::vector<DataFolder::Entry> files;
    uint64_t total = 0;
    for (DataFolder::Entry& e : folder.List()) {
        if (!e.regular) continue;
        const bool raster = e.name.size() > std::strlen(kExtension) &&
                            e.name.compare(e.name.size() - std::strlen(kExtension), std::string::npos, kExtension) == 0;
        if (!raster && !RasterFile::PartOwner(e.name)) continue;
        total += e.bytes;
        if (raster) files.push_back(std::move(e));
    }
    if (total <= maxBytes_) return;
    std::sort(files.begin(), files.end(),
              [](const DataFolder::Entry& a, const DataFolder::Entry& b) { return a.modifiedNanos < b.modifiedNanos; });
    for (const DataFolder::Entry& e : files) {
        if (total <= maxBytes_) break;
        folder.Remove(e.name);
        total -= e.bytes;
    }
}

}  // namespace ov
