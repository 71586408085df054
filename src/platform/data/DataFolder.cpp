/*
 * Holds one folder open as a descriptor and does its file work relative to it, so the work stays
 * in that folder even if its path is renamed. The constructor walks from root down to sub one part
 * at a time without following links; if that fails, fd_ is -1 and later calls fail or do nothing.
 * OpenFile and ReadFile leave the reason in why_.
 */
#include "data/DataFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "data/BoundedFile.h"

namespace ov {

DataFolder::DataFolder(const std::filesystem::path& root, const std::filesystem::path& sub, Create create)
    : path_(sub.empty() ? root : root / sub) {
    if (create == Create::Yes) {
        std::error_code ec;
        std::filesystem::create_directories(root, ec);
    }
    // The root itself may be a link, as O_NOFOLLOW is absent here; only the parts below it must be
    // real folders.
    fd_ = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) {
        err_ = errno;
        why_ = root.string() + " " + BoundedFile::OpenFailure(err_);
        return;
    }
    std::filesystem::path reached = root;
    for (const std::filesystem::path& part : sub) {
        reached /= part;
        if (part == "." || part.empty()) continue;
        if (part == "..") {
            err_ = EACCES;
            why_ = reached.string() + " leaves the data folder";
            ::close(fd_);
            fd_ = -1;
            return;
        }
        // The result is ignored because the folder often exists already; the open that follows
        // decides.
        if (create == Create::Yes) (void)::mkdirat(fd_, part.c_str(), 0755);
        const int next = ::openat(fd_, part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        // Saved at once, since the close below may overwrite errno.
        const int err = errno;
        ::close(fd_);
        fd_ = next;
        if (fd_ < 0) {
            err_ = err;
            struct stat st {};
            // Only for the wording: a link opened with O_DIRECTORY and O_NOFOLLOW can report
            // ENOTDIR just as a plain file does.
            const bool link = ::lstat(reached.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
            why_ = reached.string() + (link ? " is a symbolic link, not followed"
                                            : err == ENOTDIR ? " is not a folder"
                                                             : " " + BoundedFile::OpenFailure(err));
            return;
        }
    }
}

DataFolder::~DataFolder() {
    if (fd_ >= 0) ::close(fd_);
}

// The caller owns the descriptor returned and must close it. When the folder never opened, the
// constructor's err_ and why_ are left in place.
int DataFolder::OpenFile(const std::string& name, int flags, unsigned mode) {
    if (fd_ < 0) return -1;
    err_ = 0;
    const bool reading = (flags & O_ACCMODE) == O_RDONLY;
    // O_NONBLOCK keeps a read of a named pipe from waiting for a writer, so that the type check
    // below can refuse it.
    const int fd = ::openat(fd_, name.c_str(), flags | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | (reading ? O_NONBLOCK : 0),
                            static_cast<mode_t>(mode));
    if (fd < 0) {
        err_ = errno;
        why_ = (path_ / name).string() + " " + BoundedFile::OpenFailure(err_);
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        why_ = (path_ / name).string() + " is " + BoundedFile::KindOf(st.st_mode) + ", not a regular file";
        ::close(fd);
        return -1;
    }
    return fd;
}

bool DataFolder::ReadFile(const std::string& name, size_t maxBytes, std::string& text) {
    text.clear();
    const int fd = OpenFile(name, O_RDONLY);
    if (fd < 0) return false;
    std::string why;
    const bool ok = BoundedFile::ReadOpen(fd, maxBytes, text, why);
    ::close(fd);
    if (!ok) why_ = (path_ / name).string() + " " + why;
    return ok;
}

// With flag 0 only files and links are removed, not folders. A failure leaves why_ unchanged.
bool DataFolder::Remove(const std::string& name) { return fd_ >= 0 && ::unlinkat(fd_, name.c_str(), 0) == 0; }

// An existing file called to is replaced in one step, as rename() does.
bool DataFolder::Rename(const std::string& from, const std::string& to) {
    return fd_ >= 0 && ::renameat(fd_, from.c_str(), fd_, to.c_str()) == 0;
}

std::vector<DataFolder::Entry> DataFolder::List() const {
    std::vector<Entry> out;
    if (fd_ < 0) return out;
    // closedir() closes the descriptor it was given, so it gets a copy. Both share one read
    // position, hence the rewind: without it a second List would start at the end.
    const int copy = ::dup(fd_);
    if (copy < 0) return out;
    DIR* dir = ::fdopendir(copy);
    if (!dir) {
        ::close(copy);
        return out;
    }
    ::rewinddir(dir);
    while (const dirent* d = ::readdir(dir)) {
        if (std::strcmp(d->d_name, ".") == 0 || std::strcmp(d->d_name, "..") == 0) continue;
        struct stat st {};
        // An entry that vanished since it was read is skipped. Links are described themselves, so
        // they count as not regular.
        if (::fstatat(fd_, d->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        Entry e;
        e.name = d->d_name;
        e.regular = S_ISREG(st.st_mode);
        e.bytes = static_cast<uint64_t>(st.st_size);
        // 2 seconds and 5 nanoseconds become 2000000005.
        e.modifiedNanos = int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
        out.push_back(std::move(e));
    }
    ::closedir(dir);
    return out;
}

void DataFolder::Touch(const std::string& name) {
    // Null times mean now. A missing file is not created, and failure is ignored.
    if (fd_ >= 0) (void)::utimensat(fd_, name.c_str(), nullptr, AT_SYMLINK_NOFOLLOW);
}

}  // namespace ov
