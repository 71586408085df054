/*
 * Copies log lines to standard error, to an optional file and to a memory buffer that TakeCaptured
 * drains. Info and Warning both pass through Write, which works on one process-wide state under
 * its mutex, so lines from several threads do not mix. Until OpenFile succeeds, and again after
 * CloseFile, the file descriptor is -1 and only the other two destinations are fed.
 */
#include "base/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <string>

namespace ov {
namespace {

struct LogState {
    std::mutex mutex;
    int file = -1;  // the log file, opened without following a symbolic link
    std::string captured;
    bool quiet = false;
#ifdef ORVANTIS_DEBUG_BUILD
    bool debug = true;
#else
    bool debug = false;
#endif
};

// Built on first use, so logging also works while other static objects are still being
// constructed.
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
    if (s.file >= 0) {
        // Written at once, so that a crash right after keeps the line.
        for (size_t done = 0; done < text.size();) {
            // A write may take only part of the line, so the loop goes on from done; an error
            // other than an interrupted call drops the rest from the file only.
            const ssize_t n = ::write(s.file, text.data() + done, text.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            done += static_cast<size_t>(n);
        }
    }
    // Bounded so that a long soak run cannot grow without limit.
    if (s.captured.size() > (1u << 20)) s.captured.clear();
    // The limit is tested before appending, so the buffer can pass 1,048,576 bytes by one line,
    // and the next line then starts it afresh.
    s.captured += text;
}

// The caller must hold the mutex. Resetting to -1 makes a second close do nothing.
void CloseLocked(LogState& s) {
    if (s.file >= 0) ::close(s.file);
    s.file = -1;
}

}  // namespace

void Log::Info(std::string_view line) { Write("", line); }
void Log::Warning(std::string_view line) { Write("Warning: ", line); }

void Log::OpenFile(const std::filesystem::path& dir) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    std::error_code ec;
    // A failure is not reported here because the open below then fails and gives its reason.
    std::filesystem::create_directories(dir, ec);
    CloseLocked(s);
    const std::filesystem::path path = dir / "orvantis.log";
    // O_NOFOLLOW: a link planted as the log would otherwise have the game append to whatever it
    // points at.
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0644);
    std::string why;
    struct stat st {};
    if (fd < 0) {
        why = errno == ELOOP ? "is a symbolic link, not followed" : errno == EISDIR ? "is a folder" : std::strerror(errno);
    } else if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        // Devices and pipes can open successfully, so the type is checked on the descriptor
        // itself, not on the path.
        why = "is not a regular file";
        ::close(fd);
    } else {
        s.file = fd;
        return;
    }
    // Written by hand because Warning would lock the mutex this function already holds.
    const std::string line = "log: " + path.string() + " " + why + "; logging to standard error only\n";
    if (!s.quiet) std::fwrite(line.data(), 1, line.size(), stderr);
    s.captured += line;
}

void Log::CloseFile() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    CloseLocked(s);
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
