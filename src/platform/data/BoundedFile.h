#pragma once
// Files read whole, but only when they are what they claim to be: a regular file (not a device,
// a named pipe or a folder) no larger than its kind of file can sensibly be. A link to /dev/zero
// would otherwise be read until memory ran out, and a named pipe nobody writes would hang the
// start for good.
//
//   std::string text, why;
//   if (!BoundedFile::Read(file, 1 << 20, text, why)) Log::Info(file.string() + " " + why);
#include <cstddef>
#include <filesystem>
#include <string>

namespace ov {

class BoundedFile {
public:
    /// Whether a link at the file's own name is followed: yes for a file the user names (a
    /// `--config` may well be a link), no for the game's own files in its data folder.
    enum class Links { Follow, Refuse };

    /// Reads FILE whole into TEXT. False, with WHY saying what was wrong ("is a named pipe, not a
    /// regular file", "is larger than 1048576 bytes", ...), when it cannot be or should not be.
    static bool Read(const std::filesystem::path& file, size_t maxBytes, std::string& text, std::string& why,
                     Links links = Links::Follow);
    /// Reads whole the file already open as FD (which the call does not close), on the same terms.
    static bool ReadOpen(int fd, size_t maxBytes, std::string& text, std::string& why);
    /// What a file of MODE is, for a line saying it is not a regular file ("a named pipe").
    static const char* KindOf(unsigned mode);
    /// The reason an open() failed with ERR, in the words of these lines.
    static std::string OpenFailure(int err);
};

}  // namespace ov
