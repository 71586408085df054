#include "base/Log.h"

#include <cstdio>
#include <fstream>
#include <mutex>
#include <string>

namespace ov {
namespace {

struct LogState {
    std::mutex mutex;
    std::ofstream file;
    std::string captured;
    bool quiet = false;
#ifdef ORVANTIS_DEBUG_BUILD
    bool debug = true;
#else
    bool debug = false;
#endif
};

LogState& State() {
    static LogState state;
    return state;
}

void Write(std::string_view prefix, std::string_view line) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    std::string text;
    text.reserve(prefix.size() + line.size() + 1);
    text.append(prefix).append(line).push_back('\n');
    if (!s.quiet) {
        std::fwrite(text.data(), 1, text.size(), stderr);
    }
    if (s.file.is_open()) {
        s.file << text;
        s.file.flush();
    }
    // Bounded so that a long soak run cannot grow without limit.
    if (s.captured.size() > (1u << 20)) s.captured.clear();
    s.captured += text;
}

}  // namespace

void Log::Info(std::string_view line) { Write("", line); }
void Log::Warning(std::string_view line) { Write("Warning: ", line); }

void Log::OpenFile(const std::filesystem::path& dir) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    s.file.close();
    s.file.open(dir / "orvantis.log", std::ios::app);
}

void Log::CloseFile() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.file.close();
}

bool Log::IsDebugBuild() { return State().debug; }
void Log::SetDebugBuild(bool debug) { State().debug = debug; }
void Log::SetQuiet(bool quiet) { State().quiet = quiet; }

std::string Log::TakeCaptured() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    std::string out;
    out.swap(s.captured);
    return out;
}

}  // namespace ov
