#pragma once
// A folder of the game's data folder, and the files in it, reached without following a link.
// A link planted as rasters/ would otherwise have the raster cache write into, and clean up,
// whatever folder it points at; a link planted as a file would have the game write through it.
// The data folder itself is the user's choice (`--data-dir` may be a link); every step below it
// is opened with O_NOFOLLOW, and the files are then handled relative to the folder opened, so
// that nothing swapped in between is followed either.
//
//   DataFolder rasters(dataDir, "rasters", DataFolder::Create::Yes);
//   if (!rasters.IsOpen()) Log::Info(rasters.Why());
//   int fd = rasters.OpenFile("a.raster", O_RDONLY);   // -1 with Why() for a link
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace ov {

class DataFolder {
public:
    enum class Create { No, Yes };

    /// Opens ROOT/SUB (SUB may be empty for ROOT itself, or a relative path of several folders).
    DataFolder(const std::filesystem::path& root, const std::filesystem::path& sub, Create create);
    ~DataFolder();
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;

    bool IsOpen() const { return fd_ >= 0; }
    /// Why the folder or the last file could not be opened, naming it.
    const std::string& Why() const { return why_; }
    const std::filesystem::path& Path() const { return path_; }
    /// The errno of the last failed open (of the folder or a file), 0 when the failure was another.
    int Errno() const { return err_; }

    /// Opens NAME in the folder with FLAGS (O_NOFOLLOW, O_CLOEXEC and, for reading,
    /// O_NONBLOCK are added); -1 with Why() when it is a link or cannot be opened. A file opened
    /// for reading must be a regular file.
    int OpenFile(const std::string& name, int flags, unsigned mode = 0644);
    /// Reads NAME whole when it is a regular file of at most MAXBYTES (Why() otherwise).
    bool ReadFile(const std::string& name, size_t maxBytes, std::string& text);
    bool Remove(const std::string& name);
    bool Rename(const std::string& from, const std::string& to);

    struct Entry {
        std::string name;
        uint64_t bytes = 0;
        int64_t modifiedNanos = 0;
        bool regular = false;
    };
    /// The folder's entries (links are listed as not regular, never followed).
    std::vector<Entry> List() const;
    /// Marks NAME as used now.
    void Touch(const std::string& name);

private:
    int fd_ = -1;
    std::filesystem::path path_;
    std::string why_;
    int err_ = 0;
};

}  // namespace ov
