/*
 * Reads a whole file into memory under a size limit, refusing what is not a regular file. Read
 * opens the path and hands the descriptor to ReadOpen, which checks the type and size on that
 * descriptor, so the file checked is the file read. Failures come back as a phrase without the
 * file name, for the caller to put after it.
 */
#include "data/BoundedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace ov {

const char* BoundedFile::KindOf(unsigned mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISLNK(mode)) return "a symbolic link";
    return "not a regular file";
}

std::string BoundedFile::OpenFailure(int err) {
    // ELOOP is what open() reports when O_NOFOLLOW meets a link.
    if (err == ELOOP) return "is a symbolic link, not followed";
    if (err == ENOENT) return "cannot be read";
    if (err == EISDIR) return "is a folder, not a regular file";
    return std::string("cannot be opened (") + std::strerror(err) + ")";
}

bool BoundedFile::ReadOpen(int fd, size_t maxBytes, std::string& text, std::string& why) {
    text.clear();
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        why = std::string("cannot be read (") + std::strerror(errno) + ")";
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        why = std::string("is ") + KindOf(st.st_mode) + ", not a regular file";
        return false;
    }
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        why = "is larger than " + std::to_string(maxBytes) + " bytes (" + std::to_string(st.st_size) + ")";
        return false;
    }
    // The size said now is no promise: a file that grows while it is read stops at the bound.
    text.resize(static_cast<size_t>(st.st_size));
    size_t got = 0;
    char extra = 0;
    for (;;) {
        // Once the expected size is filled, reading goes on one byte at a time into extra, to tell
        // the end of the file from growth. With 5 bytes expected and a limit of 5, a sixth byte
        // fails; with a limit of 8 it is appended.
        char* into = got < text.size() ? text.data() + got : &extra;
        const size_t room = got < text.size() ? text.size() - got : 1;
        const ssize_t n = ::read(fd, into, room);
        // A signal interrupted the read before any data came; try again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            why = std::string("cannot be read (") + std::strerror(errno) + ")";
            text.clear();
            return false;
        }
        if (n == 0) break;
        if (into == &extra) {
            if (got + 1 > maxBytes) {
                why = "is larger than " + std::to_string(maxBytes) + " bytes (it grew while read)";
                text.clear();
                return false;
            }
            text.push_back(extra);
        }
        got += static_cast<size_t>(n);
    }
    // A file that shrank meanwhile is cut to what arrived: 10 expected and 7 read leaves 7, not
    // three trailing zero bytes.
    text.resize(got);
    return true;
}

bool BoundedFile::Read(const std::filesystem::path& file, size_t maxBytes, std::string& text, std::string& why,
                       Links links) {
    text.clear();
    // O_NONBLOCK: opening a named pipe for reading would otherwise wait for a writer.
    const int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | (links == Links::Refuse ? O_NOFOLLOW : 0);
    const int fd = ::open(file.c_str(), flags);
    if (fd < 0) {
        why = OpenFailure(errno);
        return false;
    }
    const bool ok = ReadOpen(fd, maxBytes, text, why);
    ::close(fd);
    return ok;
}

}  // namespace ov
