#include "render/RasterFile.h"

#include <cstring>

namespace ov {
namespace {

constexpr char kMagic[4] = {'O', 'V', 'R', '1'};

// SDL_PIXELFORMAT_ARGB8888, RGBA8888, ABGR8888 and BGRA8888: the rasteriser's output and what a
// conversion of it gives. SDL takes other numbers with 32 bits a pixel but lays them out
// otherwise (a format claiming no bytes a pixel gets rows shorter than the file's).
constexpr uint32_t kFormats[] = {0x16362004u, 0x16462004u, 0x16762004u, 0x16862004u};

uint32_t Word(std::string_view bytes, size_t at) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void PutWord(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

}  // namespace

std::optional<RasterFile::Layout> RasterFile::Read(std::string_view bytes) {
    if (bytes.size() < kHeaderBytes || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) return std::nullopt;
    const Layout l{Word(bytes, 4), Word(bytes, 8), Word(bytes, 12)};
    bool known = false;
    for (uint32_t f : kFormats) known = known || f == l.format;
    if (!known || l.width < 1 || l.height < 1 || l.width > kMaxSide || l.height > kMaxSide) return std::nullopt;
    if (bytes.size() != kHeaderBytes + uint64_t(l.width) * l.height * 4) return std::nullopt;
    return l;
}

std::string RasterFile::Header(const Layout& layout) {
    std::string out(kMagic, sizeof kMagic);
    PutWord(out, layout.format);
    PutWord(out, layout.width);
    PutWord(out, layout.height);
    return out;
}

std::optional<long> RasterFile::PartOwner(std::string_view name) {
    const std::string tag = std::string(kExtension) + ".part";
    const size_t at = name.rfind(tag);
    if (at == std::string_view::npos || at == 0) return std::nullopt;
    const std::string_view digits = name.substr(at + tag.size());
    if (digits.empty() || digits.size() > 9) return std::nullopt;
    long pid = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        pid = pid * 10 + (c - '0');
    }
    return pid;
}

}  // namespace ov
