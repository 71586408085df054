/*
 * Checks a folder of rasters kept on disk between runs, each found again by its document's text
 * and its size. A typical test saves a known pattern, opens a second cache on the same folder to
 * stand for a later run, and compares what comes back or looks at the files left. The others
 * damage files, fill the folder past its bound, block it, put links in it or leave unfinished
 * writes behind. The last one goes through TextureCache and compares drawn pixels. Surfaces that
 * are made or loaded belong to the test, which frees them.
 */
#include "render/RasterCache.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <sys/wait.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TempDir.h"
#include "base/Log.h"
#include "platform/render/RenderTestSupport.h"
#include "render/TextureCache.h"

namespace ov::test {
namespace {

namespace fs = std::filesystem;

/// A W x H surface of a pattern no two pixels of a row share.
SDL_Surface* Pattern(int w, int h, Uint32 seed) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888);
    // The index y * w + x differs for every pixel, and the seed shifts the whole run, so a raster
    // of another document or a displaced row shows up. Rows are stepped by the pitch, which may
    // exceed w * 4.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            *reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4) = seed * 2654435761u + Uint32(y * w + x);
    return s;
}

// A null surface equals nothing, not even another null, so a failed load cannot pass for a match.
// Rows are compared without their padding, since the two pitches may differ.
bool SamePixels(SDL_Surface* a, SDL_Surface* b) {
    if (!a || !b || a->w != b->w || a->h != b->h || a->format->format != b->format->format) return false;
    for (int y = 0; y < a->h; ++y)
        if (std::memcmp(static_cast<Uint8*>(a->pixels) + y * a->pitch, static_cast<Uint8*>(b->pixels) + y * b->pitch,
                        size_t(a->w) * 4) != 0)
            return false;
    return true;
}

// The entries come in no particular order. The error code keeps a folder that is absent or
// unreadable from throwing; the list is then empty.
std::vector<fs::path> Files(const fs::path& dir) {
    std::vector<fs::path> out;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) out.push_back(it->path());
    return out;
}

TEST(RasterCache, ARasterComesBackBitForBitOnlyForTheSameDocumentAndSize) {
    TempDir dir;
    SDL_Surface* made = Pattern(300, 240, 7);
    // This cache is a temporary, gone at the end of the statement, so what the next one returns
    // can only have come from the disk.
    RasterCache(dir.path()).Save("<svg a/>", 300, 240, made);
    RasterCache later(dir.path());  // another run
    SDL_Surface* back = later.Load("<svg a/>", 300, 240);
    EXPECT_TRUE(SamePixels(made, back));
    EXPECT_EQ(later.Hits(), 1u);
    EXPECT_EQ(later.Load("<svg b/>", 300, 240), nullptr) << "another document";
    EXPECT_EQ(later.Load("<svg a/>", 300, 241), nullptr) << "another size";
    // Still 1: requests that find nothing are not counted as hits.
    EXPECT_EQ(later.Hits(), 1u);
    SDL_FreeSurface(back);
    SDL_FreeSurface(made);
}

// The damage follows the file's layout: magic at byte 0, pixel format at 4, width at 8, height at
// 12, and pixels from byte 16. Adding one to the low byte of a width of 256 makes it 257, which no
// longer fits the request.
TEST(RasterCache, AFileThatDoesNotReadBackExactlyIsRemovedAndCountsAsAbsent) {
    const std::vector<std::pair<const char*, std::function<void(std::string&)>>> damage = {
        {"cut short", [](std::string& b) { b.resize(b.size() - 100); }},
        {"one byte more", [](std::string& b) { b += 'x'; }},
        {"foreign magic", [](std::string& b) { b[0] = 'P'; }},
        {"header of another width", [](std::string& b) { b[8] = char(b[8] + 1); }},
        {"header of no height", [](std::string& b) { std::memset(&b[12], 0, 4); }},
        {"a format of 8 bits a pixel",
         [](std::string& b) {
             const Uint32 f = SDL_PIXELFORMAT_INDEX8;
             std::memcpy(&b[4], &f, 4);
         }},
        {"empty", [](std::string& b) { b.clear(); }},
        {"a format of 32 bits in no bytes a pixel",
         [](std::string& b) {
             // SDL keeps bits and bytes per pixel in separate fields of the format code, so this
             // one still claims 32 bits. A check of the bits alone would let it through.
             const Uint32 f = 0x16762000;  // ABGR8888's bits with its byte count cleared
             std::memcpy(&b[4], &f, 4);
         }},
    };
    for (const auto& [what, harm] : damage) {
        TempDir dir;
        SDL_Surface* made = Pattern(256, 256, 3);
        RasterCache(dir.path()).Save("doc", 256, 256, made);
        const std::vector<fs::path> files = Files(dir.path());
        ASSERT_EQ(files.size(), 1u) << what;
        std::string bytes;
        {
            // The inner block closes the file before it is written again below.
            std::ifstream in(files[0], std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        harm(bytes);
        // The unnamed stream is flushed and closed at the end of the statement, so the cache opens
        // a complete file.
        std::ofstream(files[0], std::ios::binary | std::ios::trunc) << bytes;
        RasterCache cache(dir.path());
        EXPECT_EQ(cache.Load("doc", 256, 256), nullptr) << what;
        EXPECT_FALSE(fs::exists(files[0])) << what << ": made again next time";
        SDL_FreeSurface(made);
    }
}

TEST(RasterCache, TheFolderStaysWithinItsBoundDroppingTheLeastRecentlyUsed) {
    TempDir dir;
    // 4 bytes a pixel and the 16-byte header: 262160 bytes a file, so three files fill the bound
    // of 786480 exactly.
    const uint64_t one = 256 * 256 * 4 + 16;
    RasterCache cache(dir.path(), 3 * one);
    std::vector<SDL_Surface*> made;
    for (int i = 0; i < 3; ++i) {
        made.push_back(Pattern(256, 256, Uint32(i)));
        cache.Save("doc" + std::to_string(i), 256, 256, made.back());
    }
    // Used again, the first is the newest; the second is now the oldest.
    const auto past = fs::file_time_type::clock::now() - std::chrono::hours(1);
    // Saves in quick succession can get the same file time. Setting all three an hour back makes
    // the use of doc0 below stand out clearly, and leaves doc1 and doc2 tied.
    for (const fs::path& f : Files(dir.path())) fs::last_write_time(f, past);
    SDL_FreeSurface(cache.Load("doc0", 256, 256));
    made.push_back(Pattern(256, 256, 9));
    // A fourth file would bring the folder to 1048640 bytes, so one of the older ones has to go.
    cache.Save("doc3", 256, 256, made.back());
    EXPECT_EQ(Files(dir.path()).size(), 3u);
    SDL_Surface* first = cache.Load("doc0", 256, 256);
    EXPECT_TRUE(SamePixels(first, made[0])) << "the one used last stays";
    SDL_Surface* last = cache.Load("doc3", 256, 256);
    EXPECT_TRUE(SamePixels(last, made[3]));
    // With doc1 and doc2 tied, either may have been dropped; the test asks only that exactly one
    // is left.
    int kept = 0;
    for (const char* doc : {"doc1", "doc2"})
        if (SDL_Surface* s = cache.Load(doc, 256, 256)) {
            ++kept;
            SDL_FreeSurface(s);
        }
    EXPECT_EQ(kept, 1) << "one of the two left alone went";
    SDL_FreeSurface(first);
    SDL_FreeSurface(last);
    for (SDL_Surface* s : made) SDL_FreeSurface(s);
}

TEST(RasterCache, AFolderThatCannotBeWrittenGivesOneLineAndNoFiles) {
    TempDir dir;
    // A regular file stands where the parent folder should be, so no folder can be created beneath
    // it, whatever rights the user has.
    std::ofstream(dir.path() / "taken") << "a file where the folder would be";
    RasterCache cache(dir.path() / "taken" / "rasters");
    SDL_Surface* made = Pattern(256, 256, 1);
    // Empties the log, so that only lines from the two saves are counted; the second save must not
    // repeat the message.
    Log::TakeCaptured();
    cache.Save("a", 256, 256, made);
    cache.Save("b", 256, 256, made);
    const std::string log = Log::TakeCaptured();
    EXPECT_EQ(LinesMentioning(log, "raster cache: cannot write"), 1) << log;
    EXPECT_EQ(cache.Load("a", 256, 256), nullptr);
    SDL_FreeSurface(made);
}

// A link planted in the data folder is never followed: the cache neither writes, reads nor
// removes anything where it points.
TEST(RasterCache, NothingIsReachedThroughALink) {
    struct Case {
        const char* name;
        bool folderIsLink;  // else: the raster's own file is a link
    };
    for (const Case& c : {Case{"the folder", true}, Case{"a raster file", false}}) {
        TempDir dir;
        const fs::path data = dir.path() / "data", outside = dir.path() / "outside";
        fs::create_directories(data);
        fs::create_directories(outside);
        SDL_Surface* made = Pattern(256, 256, 5);
        // A raster the cache would read, and others it would count and drop, all outside.
        {
            // An ordinary cache writes a valid raster outside. Were the link followed, the load of
            // the same document and size below would succeed.
            RasterCache real(outside);
            real.Save("doc", 256, 256, made);
        }
        ASSERT_EQ(Files(outside).size(), 1u);
        const fs::path kept = Files(outside)[0];
        // Named and sized like a raster, so a cache that looked through a linked folder would
        // count it and have it to drop.
        WriteText(outside / ("old-256x256.raster"), std::string(256 * 256 * 4 + 16, 'x'));
        if (c.folderIsLink) {
            fs::create_symlink(outside, data / "rasters");
        } else {
            fs::create_directories(data / "rasters");
            // The link bears the very name the cache looks for when asked for this document, so
            // the load arrives at the link.
            fs::create_symlink(kept, data / "rasters" / kept.filename());
        }
        Log::TakeCaptured();
        // With a bound of one byte, a single raster is already too much, which pushes the cache to
        // drop whatever it counts.
        RasterCache cache(data / "rasters", 1);
        EXPECT_EQ(cache.Load("doc", 256, 256), nullptr) << c.name;
        cache.Save("other", 256, 256, made);
        const std::string log = Log::TakeCaptured();
        EXPECT_EQ(Files(outside).size(), 2u) << c.name << ": nothing written or removed there";
        EXPECT_TRUE(fs::exists(kept)) << c.name;
        EXPECT_EQ(fs::file_size(outside / "old-256x256.raster"), 256u * 256 * 4 + 16) << c.name;
        EXPECT_NE(log.find("is a symbolic link, not followed"), std::string::npos) << c.name << "\n" << log;
        SDL_FreeSurface(made);
    }
}

// A write killed before its rename leaves its part file; the next start removes it, unless its
// writer still runs, and counts what stays against the bound.
TEST(RasterCache, PartFilesOfKilledWritesGoAtStartAndCountAgainstTheBound) {
    // Fills the folder to its bound, then adds a part file of a dead process, one of a living
    // process and a file of another kind, and opens a new cache on it.
    TempDir dir;
    const uint64_t one = 256 * 256 * 4 + 16;
    std::vector<SDL_Surface*> made;
    {
        RasterCache first(dir.path(), 3 * one);
        for (int i = 0; i < 3; ++i) {
            made.push_back(Pattern(256, 256, Uint32(i)));
            first.Save("doc" + std::to_string(i), 256, 256, made.back());
        }
    }
    const pid_t dead = fork();
    // _exit ends the child at once, without running the test program's exit handlers or flushing
    // its copied output a second time.
    if (dead == 0) _exit(0);
    ASSERT_GT(dead, 0);
    // Until it is waited for, an ended child still occupies its process id and can look alive.
    // After this call the id belongs to no process.
    waitpid(dead, nullptr, 0);
    const std::string deadPart = "0123456789abcdef-256x256.raster.part" + std::to_string(dead);
    // The parent of the test process is running and is a different process from the one that opens
    // the cache.
    const std::string livePart = "fedcba9876543210-256x256.raster.part" + std::to_string(getppid());
    WriteText(dir.path() / deadPart, std::string(one, 'd'));
    WriteText(dir.path() / livePart, std::string(one, 'l'));
    WriteText(dir.path() / "notes.part12", "not the cache's");

    RasterCache cache(dir.path(), 3 * one);
    EXPECT_FALSE(fs::exists(dir.path() / deadPart)) << "its writer is gone";
    EXPECT_TRUE(fs::exists(dir.path() / livePart)) << "its writer may still be writing";
    EXPECT_TRUE(fs::exists(dir.path() / "notes.part12"));
    uint64_t bytes = 0;
    for (const fs::path& f : Files(dir.path()))
        if (f.filename() != "notes.part12") bytes += fs::file_size(f);
    // Three rasters and the live part make 4 * 262160 = 1048640 bytes; with one raster dropped the
    // total is exactly the bound of 786480.
    EXPECT_LE(bytes, 3 * one) << "the live part counts: one raster went";
    for (SDL_Surface* s : made) SDL_FreeSurface(s);
}

// The texture cache reads a kept raster back instead of rasterising, with the same pixels.
TEST(RasterCache, ASizedSvgDrawnInALaterRunIsReadBackWithTheSamePixels) {
    TempDir dir;
    WriteText(dir.path() / "Sprites/sky.svg",
              "<svg xmlns='http://www.w3.org/2000/svg' width='400' height='300' viewBox='0 0 400 300'>"
              "<rect width='400' height='300' fill='#203060'/><circle cx='200' cy='150' r='120' fill='#f0a020' "
              "fill-opacity='0.6'/></svg>");
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 500, 400, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(target);
    auto resolve = [&](std::string_view p, std::string_view ext) {
        return dir.path() / (std::string(p) + std::string(ext));
    };
    // Clears the target first, so that nothing from the earlier run can show, and returns a copy
    // of the pixels because both runs draw on the same surface. A picture that cannot be had gives
    // an empty list.
    auto draw = [&](TextureCache& cache) {
        SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
        SDL_RenderClear(sdl);
        const SpriteImage* img = cache.GetSized("Sprites/sky", 480, 360);
        if (!img) return std::vector<Uint32>{};
        SDL_RenderCopy(sdl, img->texture, nullptr, nullptr);
        SDL_RenderPresent(sdl);
        return std::vector<Uint32>(static_cast<Uint32*>(target->pixels),
                                   static_cast<Uint32*>(target->pixels) + target->w * target->h);
    };
    std::vector<Uint32> first, second;
    {
        // The block ends this cache and its textures, so the second run has nothing but the folder
        // to draw from. Both caches are also gone before the renderer is destroyed.
        TextureCache cache(sdl, resolve);
        cache.KeepRastersIn(dir.path() / "rasters");
        first = draw(cache);
        EXPECT_EQ(cache.RastersReadBack(), 0u);
    }
    EXPECT_EQ(Files(dir.path() / "rasters").size(), 1u);
    {
        TextureCache cache(sdl, resolve);
        cache.KeepRastersIn(dir.path() / "rasters");
        second = draw(cache);
        EXPECT_EQ(cache.RastersReadBack(), 1u);
    }
    // Two failed drawings would both be empty and compare equal, so the first is checked for
    // content beforehand.
    ASSERT_FALSE(first.empty());
    EXPECT_TRUE(first == second);
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(target);
}

}  // namespace
}  // namespace ov::test
