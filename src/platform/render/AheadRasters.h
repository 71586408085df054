#pragma once
// Pictures made on a worker thread before they are asked for: the rasters of a level the player
// is likely to play next, made while the menus are up, so that the click on the level costs a
// copy per picture instead of its rasterising. A job is a function that makes a surface without
// touching the renderer (SDL's surfaces and the rasteriser are safe off the main thread; the
// renderer and its textures are not). The main thread takes a finished surface by its key; one
// asked for before the worker reached it is handed back unmade (the caller makes it itself),
// and one being made is waited for.
//
//   AheadRasters ahead;
//   ahead.Add("Sprites/Game/saw.svg|98x98", 98 * 98 * 4, [doc] { return Made{Rasterise(doc, 98, 98)}; });
//   AheadRasters::Made m = ahead.Take("Sprites/Game/saw.svg|98x98");  // m.surface null: make it here
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

struct SDL_Surface;

namespace ov {

class AheadRasters {
public:
    /// What a job made: a surface (or null), which belongs to the queue until taken, and
    /// whether every pixel of it is opaque (worked out on the worker too).
    struct Made {
        SDL_Surface* surface = nullptr;
        bool opaque = false;
    };
    using Job = std::function<Made()>;

    AheadRasters();
    ~AheadRasters();  // waits for the job under way, frees what was not taken
    AheadRasters(const AheadRasters&) = delete;
    AheadRasters& operator=(const AheadRasters&) = delete;

    /// Queues JOB under KEY (BYTES: the size of its surface, for the memory it will hold); a key
    /// queued, under way or finished already is left as it is.
    void Add(const std::string& key, size_t bytes, Job job);
    /// Whether KEY is queued, under way or finished.
    bool Has(const std::string& key) const;
    /// The finished surface of KEY, now the caller's; waits while it is being made. Null when
    /// KEY was never added, or was still queued (it is dropped from the queue: make it directly).
    Made Take(const std::string& key);
    /// Whether KEY's job has finished (Take then hands it over without waiting).
    bool Finished(const std::string& key) const;
    /// Drops the queue and the finished surfaces not taken; the job under way finishes unseen.
    void Clear();
    /// Blocks until nothing is queued or under way.
    void WaitIdle();
    /// Bytes of the surfaces queued, under way and finished, not yet taken.
    size_t HeldBytes() const;

private:
    struct Pending {
        std::string key;
        size_t bytes;
        Job job;
    };
    struct Done {
        Made made;
        size_t bytes;
    };
    void Work();

    mutable std::mutex lock_;
    std::condition_variable wake_;     // the worker: a job or the end
    std::condition_variable changed_;  // the main thread: a job finished
    std::deque<Pending> queue_;
    std::map<std::string, Done> done_;
    std::string running_;  // key of the job under way, empty when none
    size_t heldBytes_ = 0;
    uint64_t cleared_ = 0;  // a job finishing after a Clear() is dropped
    bool stop_ = false;
    std::thread worker_;
};

}  // namespace ov
