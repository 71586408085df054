/*
 * Turns a recorded run into one line of text and back. Encode writes the version word, the ticks,
 * the splits and then the poses. Decode walks the same fields with one cursor, which the Get
 * helpers move past what they read, and gives nothing as soon as a field fails. The field order
 * and digit format of the two directions must change together.
 */
#include "core/GhostRun.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

constexpr const char* kVersion = "ghost1";

// Eight digits, highest four bits first, so 1.0f becomes 3f800000; the fixed width is why poses
// need no separator.
void PutHex(std::string& out, float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    static const char* kDigits = "0123456789abcdef";
    for (int shift = 28; shift >= 0; shift -= 4) out.push_back(kDigits[(bits >> shift) & 0xF]);
}

bool GetHex(const char*& p, const char* end, float& v) {
    if (end - p < 8) return false;
    uint32_t bits = 0;
    // from_chars stops quietly at a character that is no hex digit, so the end pointer is compared
    // too: 3f80zz00 is refused, not read as 3f80.
    const auto r = std::from_chars(p, p + 8, bits, 16);
    if (r.ec != std::errc() || r.ptr != p + 8) return false;
    std::memcpy(&v, &bits, sizeof v);
    p += 8;
    return true;
}

bool GetInt(const char*& p, const char* end, int& v) {
    const auto r = std::from_chars(p, end, v);
    if (r.ec != std::errc()) return false;
    p = r.ptr;
    return true;
}

}  // namespace

std::string GhostRun::Encode() const {
    // ghost1;TICKS;S1,S2,...;XXXXXXXXYYYYYYYYRRRRRRRR...
    std::string out = kVersion;
    out += ';' + std::to_string(ticks) + ';';
    for (size_t i = 0; i < splits.size(); ++i) out += (i ? "," : "") + std::to_string(splits[i]);
    out += ';';
    out.reserve(out.size() + poses.size() * 24);
    for (const Pose& p : poses) {
        PutHex(out, p.position.x);
        PutHex(out, p.position.y);
        PutHex(out, p.rotation);
    }
    return out;
}

std::optional<GhostRun> GhostRun::Decode(const std::string& text) {
    const std::string head = std::string(kVersion) + ';';
    if (text.compare(0, head.size(), head) != 0) return std::nullopt;
    const char* p = text.data() + head.size();
    const char* end = text.data() + text.size();
    GhostRun run;
    if (!GetInt(p, end, run.ticks) || run.ticks <= 0 || p == end || *p++ != ';') return std::nullopt;
    while (p != end && *p != ';') {
        int split = 0;
        if (run.splits.size() >= kMaxSplits || !GetInt(p, end, split) || split < 0 || split > run.ticks)
            return std::nullopt;
        run.splits.push_back(split);
        if (p != end && *p == ',') ++p;
    }
    if (p == end || *p++ != ';') return std::nullopt;
    // A pose is three floats of eight digits, so 48 characters left make two poses; a run without
    // poses is refused.
    if ((end - p) % 24 != 0 || size_t(end - p) / 24 > kMaxPoses || p == end) return std::nullopt;
    run.poses.reserve(size_t(end - p) / 24);
    while (p != end) {
        Pose pose;
        if (!GetHex(p, end, pose.position.x) || !GetHex(p, end, pose.position.y) || !GetHex(p, end, pose.rotation))
            return std::nullopt;
        // Eight digits can also spell no usable number: 7f800000 is infinity.
        if (!std::isfinite(pose.position.x) || !std::isfinite(pose.position.y) || !std::isfinite(pose.rotation))
            return std::nullopt;
        run.poses.push_back(pose);
    }
    return run;
}
