#pragma once
// The form of a kept raster file (render's raster cache): a 16-byte header, "OVR1", the pixel
// format, width and height (little-endian 32-bit), then the rows of 4-byte pixels, no padding.
// Reading checks every byte of it before anything is allocated for the pixels.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ov {

class RasterFile {
public:
    struct Layout {
        uint32_t format = 0;  // one of the 32-bit formats with alpha (SDL's numbers)
        uint32_t width = 0, height = 0;
    };
    static constexpr size_t kHeaderBytes = 16;
    /// The largest side a kept raster may have.
    static constexpr uint32_t kMaxSide = 8192;
    /// File names end so; a write in progress adds ".part" and the writer's process id.
    static constexpr const char* kExtension = ".raster";

    /// The layout of BYTES when they are exactly such a file: the magic, a 32-bit format with
    /// alpha (ARGB, RGBA, ABGR or BGRA 8888), sides from 1 to kMaxSide, and as many bytes as those
    /// say. None for anything else.
    static std::optional<Layout> Read(std::string_view bytes);
    /// The header of a file of LAYOUT.
    static std::string Header(const Layout& layout);
    /// The process id of a part file's name ("....raster.part1234"), or none for another name.
    static std::optional<long> PartOwner(std::string_view name);
};

}  // namespace ov
