#pragma once
// One quiet headless engine per fuzzing process, in a folder of its own: the targets feed it one
// input after another, and nothing they do may crash it.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "base/Log.h"

namespace ov::fuzz {

// In memory where the system has such a folder: a target that writes each input to a file would
// otherwise wait on the disk, which flushes a file truncated and written again, at every input.
inline std::filesystem::path FuzzRoot() {
    std::error_code ec;
    if (std::filesystem::is_directory("/dev/shm", ec)) return "/dev/shm";
    return std::filesystem::temp_directory_path();
}

inline std::filesystem::path FuzzDir() {
    static const std::filesystem::path dir = [] {
        auto d = FuzzRoot() / ("orvantis-fuzz-" + std::to_string(getpid()));
        std::filesystem::create_directories(d / "assets");
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(FuzzRoot() / ("orvantis-fuzz-" + std::to_string(getpid())), ec);
        });
        return d;
    }();
    return dir;
}

inline Engine& FuzzEngine() {
    // Never destroyed: at exit the engine would outlive the static tables it refers to.
    static Engine* engine = [] {
        Log::SetQuiet(true);
        auto* e = new Engine(EngineConfig{FuzzDir() / "data", FuzzDir() / "assets", true});
        // Millions of inputs, most of them refused with a log line: a log file would grow by
        // gigabytes in a long run.
        Log::CloseFile();
        return e;
    }();
    // The log keeps what it captured for tests; a long run must not grow it.
    Log::TakeCaptured();
    return *engine;
}

inline std::string Text(const uint8_t* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }

}  // namespace ov::fuzz
