// Raster files of any content: a layout only for exactly such a file, whose pixels are then the
// file's own bytes, so nothing is allocated past what the file holds. The bytes before a first
// NUL also name a file of the folder, read as the cache reads a part file's owner.
#include "FuzzSupport.h"
#include "render/RasterFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes = ov::fuzz::Text(data, size);
    if (const std::optional<ov::RasterFile::Layout> l = ov::RasterFile::Read(bytes)) {
        if (bytes.size() != ov::RasterFile::kHeaderBytes + size_t(l->width) * l->height * 4 ||
            l->width > ov::RasterFile::kMaxSide || l->height > ov::RasterFile::kMaxSide ||
            ov::RasterFile::Header(*l) != bytes.substr(0, ov::RasterFile::kHeaderBytes))
            __builtin_trap();
    }
    const std::string name = bytes.substr(0, bytes.find('\0'));
    if (const std::optional<long> pid = ov::RasterFile::PartOwner(name); pid && (*pid < 0 || *pid > 999999999))
        __builtin_trap();
    return 0;
}
