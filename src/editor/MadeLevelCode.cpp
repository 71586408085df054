/*
 * Turns a made level into one line of text and back. Writing goes from the level through Writer
 * into bytes, a checksum is added, and Base64 makes them text after a prefix. Decode undoes this
 * in reverse order, each stage guarding the next: length, prefix, alphabet, checksum, magic and
 * version, then the fields through Reader, and last the level's own check. Encode and Decode must
 * visit the fields in exactly the same order, since nothing in the bytes names them.
 */
#include "editor/MadeLevelCode.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

// The binary form, little-endian: "OVL" and a version byte; the world, the number of sections,
// the name's length and its bytes; per section the ring's height (int16, cm) and the number of
// pieces; per piece its kind, x and y (int16, cm), rotation (int16, tenths of a degree), the
// number of settings and each (int32, thousandths), the number of points and each (int16 pairs,
// cm); last a CRC-32 of everything before it.
namespace {

constexpr std::string_view kPrefix = "ORV1-";
constexpr char kMagic[3] = {'O', 'V', 'L'};
constexpr uint8_t kVersion = 1;

// The usual reflected CRC-32, a bit at a time over the first N bytes. The bracket 0u - (crc & 1u)
// is all ones when the low bit is set and zero otherwise, so the polynomial is mixed in without a
// branch. N is separate from the size so that Decode can leave out the stored checksum at the end.
uint32_t Crc32(const std::vector<uint8_t>& bytes, size_t n) {
    uint32_t crc = 0xffffffffu;
    for (size_t i = 0; i < n; ++i) {
        crc ^= bytes[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

class Writer {
public:
    std::vector<uint8_t> bytes;
    void U8(unsigned v) { bytes.push_back(static_cast<uint8_t>(v)); }
    // Low byte first, whatever the machine's own order: -1.5 m comes here as -150, which is
    // 0xFF6A, and goes out as 6A FF.
    void I16(long v) {
        const auto u = static_cast<uint16_t>(static_cast<int16_t>(v));
        U8(u & 0xff);
        U8(u >> 8);
    }
    void I32(long v) {
        const auto u = static_cast<uint32_t>(static_cast<int32_t>(v));
        for (int k = 0; k < 4; ++k) U8((u >> (8 * k)) & 0xff);
    }
};

// Reads what Writer wrote without ever passing END. A read beyond it returns 0 and clears ok,
// which nothing sets again, so a caller may read several fields and test ok once afterwards. It
// refers to the byte vector rather than copying it, so the vector must outlive the reader and stay
// unchanged.
class Reader {
public:
    explicit Reader(const std::vector<uint8_t>& b, size_t end) : bytes_(b), end_(end) {}
    bool ok = true;
    unsigned U8() {
        if (pos_ >= end_) {
            ok = false;
            return 0;
        }
        return bytes_[pos_++];
    }
    int I16() {
        // Two declarators in one statement run left to right, so the low byte is read first; two
        // U8 calls inside one expression would have no fixed order.
        const unsigned lo = U8(), hi = U8();
        // The step through int16_t brings the sign back: 6A FF is 0xFF6A and reads as -150.
        return static_cast<int16_t>(static_cast<uint16_t>(lo | (hi << 8)));
    }
    long I32() {
        uint32_t u = 0;
        for (int k = 0; k < 4; ++k) u |= static_cast<uint32_t>(U8()) << (8 * k);
        return static_cast<int32_t>(u);
    }
    bool AtEnd() const { return pos_ == end_; }

private:
    const std::vector<uint8_t>& bytes_;
    size_t end_;
    size_t pos_ = 0;
};

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// Three bytes become four characters, with no '=' padding: one byte left over gives two
// characters, two give three. FromBase64 works out the tail from the length alone.
std::string Base64(const std::vector<uint8_t>& in) {
    std::string out;
    out.reserve((in.size() + 2) / 3 * 4);
    for (size_t i = 0; i < in.size(); i += 3) {
        const uint32_t n = (static_cast<uint32_t>(in[i]) << 16) |
                           (i + 1 < in.size() ? static_cast<uint32_t>(in[i + 1]) << 8 : 0) |
                           (i + 2 < in.size() ? in[i + 2] : 0);
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        if (i + 1 < in.size()) out += kAlphabet[(n >> 6) & 63];
        if (i + 2 < in.size()) out += kAlphabet[n & 63];
    }
    return out;
}

bool FromBase64(std::string_view in, std::vector<uint8_t>& out) {
    // A single character left over holds 6 bits, too few for a byte, so no encoding has such a
    // length.
    if (in.size() % 4 == 1) return false;
    uint32_t acc = 0;
    int bits = 0;
    for (char c : in) {
        const size_t v = kAlphabet.find(c);
        if (v == std::string_view::npos) return false;
        // Bytes already taken out are not masked off; they drift up and fall off the top of the
        // unsigned value. At most 12 bits are waiting at any time, so the ones still needed stay
        // intact.
        acc = (acc << 6) | static_cast<uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<uint8_t>((acc >> bits) & 0xff));
        }
    }
    return true;
}

// Rounds to the nearest whole unit instead of cutting off: 0.29f is slightly below 0.29, so times
// 100 it would be cut to 28, while rounding gives 29.
long Scaled(float v, double unit) { return std::lround(static_cast<double>(v) * unit); }

}  // namespace

std::string MadeLevelCode::Encode(const MadeLevel& level) {
    Writer w;
    for (char c : kMagic) w.U8(static_cast<unsigned char>(c));
    w.U8(kVersion);
    w.U8(static_cast<unsigned>(level.world));
    w.U8(static_cast<unsigned>(level.sections.size()));
    // Cut by bytes, not by characters, and before the length is written, so that the length and
    // the bytes after it agree.
    const std::string name = level.name.substr(0, MadeLevel::kMaxNameBytes);
    w.U8(static_cast<unsigned>(name.size()));
    for (char c : name) w.U8(static_cast<unsigned char>(c));
    for (const MadeSection& s : level.sections) {
        w.I16(Scaled(s.ringY, 100));
        w.U8(static_cast<unsigned>(s.pieces.size()));
        for (const MadePiece& p : s.pieces) {
            const PieceKindInfo& info = MadePiece::Info(p.kind);
            w.U8(static_cast<unsigned>(p.kind));
            w.I16(Scaled(p.position.x, 100));
            w.I16(Scaled(p.position.y, 100));
            w.I16(Scaled(p.rotation, 10));
            w.U8(static_cast<unsigned>(info.settings.size()));
            // The count comes from the kind's info and not from the piece, so a piece must hold at
            // least that many settings.
            for (size_t i = 0; i < info.settings.size(); ++i) w.I32(Scaled(p.settings[i], 1000));
            w.U8(static_cast<unsigned>(p.points.size()));
            for (ov::Vec2 q : p.points) {
                w.I16(Scaled(q.x, 100));
                w.I16(Scaled(q.y, 100));
            }
        }
    }
    // Taken before its own four bytes are appended, so it covers exactly what Decode sums as the
    // body.
    const uint32_t crc = Crc32(w.bytes, w.bytes.size());
    w.I32(static_cast<long>(static_cast<int32_t>(crc)));
    return std::string(kPrefix) + Base64(w.bytes);
}

std::optional<MadeLevel> MadeLevelCode::Decode(std::string_view code, std::string& error) {
    // Pasted text often comes with spaces or a line break round it.
    while (!code.empty() && (code.front() == ' ' || code.front() == '\n' || code.front() == '\r' || code.front() == '\t'))
        code.remove_prefix(1);
    while (!code.empty() && (code.back() == ' ' || code.back() == '\n' || code.back() == '\r' || code.back() == '\t'))
        code.remove_suffix(1);
    // Checked before any decoding, so an overlong text costs no memory for its bytes.
    if (code.size() > kMaxCodeBytes) {
        error = "This code is far too long to be a level.";
        return std::nullopt;
    }
    if (code.substr(0, kPrefix.size()) != kPrefix) {
        error = code.substr(0, 3) == "ORV" ? "This code was made by another version of the game."
                                           : "This is not a level code.";
        return std::nullopt;
    }
    std::vector<uint8_t> bytes;
    // Eight bytes are the magic, the version and the checksum; fewer would make the body below too
    // short to hold even those first fields.
    if (!FromBase64(code.substr(kPrefix.size()), bytes) || bytes.size() < 8) {
        error = "This level code is damaged.";
        return std::nullopt;
    }
    const size_t body = bytes.size() - 4;
    uint32_t stored = 0;
    for (int k = 0; k < 4; ++k) stored |= static_cast<uint32_t>(bytes[body + k]) << (8 * k);
    // A match shows only that the bytes are the ones that were summed, not that they describe a
    // level, so every count and kind below is still checked.
    if (stored != Crc32(bytes, body)) {
        error = "This level code is damaged.";
        return std::nullopt;
    }
    Reader r(bytes, body);
    for (char c : kMagic) {
        if (r.U8() != static_cast<unsigned char>(c)) {
            error = "This is not a level code.";
            return std::nullopt;
        }
    }
    if (r.U8() != kVersion) {
        error = "This code was made by another version of the game.";
        return std::nullopt;
    }
    MadeLevel level;
    level.world = static_cast<int>(r.U8());
    const unsigned sections = r.U8();
    // A body that ends too early reads as 0 sections and is refused here. The bound also keeps the
    // resize below small.
    if (sections < 1 || sections > static_cast<unsigned>(MadeLevel::kMaxSections)) {
        error = "A level has 1 to " + std::to_string(MadeLevel::kMaxSections) + " sections.";
        return std::nullopt;
    }
    const unsigned nameBytes = r.U8();
    for (unsigned i = 0; i < nameBytes && r.ok; ++i) level.name += static_cast<char>(r.U8());
    level.sections.resize(sections);
    for (MadeSection& s : level.sections) {
        s.ringY = Centimetres(r.I16() / 100.0);
        const unsigned pieces = r.U8();
        // Leaves the loop at once when the bytes ran out; the test after the loops then reports
        // the damage.
        if (!r.ok) break;
        if (pieces > static_cast<unsigned>(MadeLevel::kMaxPiecesPerSection)) {
            error = "A section holds at most " + std::to_string(MadeLevel::kMaxPiecesPerSection) + " pieces.";
            return std::nullopt;
        }
        for (unsigned k = 0; k < pieces && r.ok; ++k) {
            const unsigned kind = r.U8();
            // Must come before the cast to PieceKind, whose value picks the piece's info.
            if (kind >= static_cast<unsigned>(kPieceKindCount)) {
                error = "This code holds a piece the game does not know.";
                return std::nullopt;
            }
            MadePiece p = MadePiece::Make(static_cast<PieceKind>(kind), {});
            p.position.x = Centimetres(r.I16() / 100.0);
            p.position.y = Centimetres(r.I16() / 100.0);
            p.rotation = static_cast<float>(r.I16() / 10.0);
            const PieceKindInfo& info = MadePiece::Info(p.kind);
            // The settings carry no names, only their order, so a differing count would shift
            // every field after them.
            if (r.U8() != info.settings.size()) {
                error = "This level code is damaged.";
                return std::nullopt;
            }
            for (size_t i = 0; i < info.settings.size(); ++i) {
                // Out-of-range settings are kept as they are, so that the level's own check names them.
                const double v = static_cast<double>(r.I32()) / 1000.0;
                const PieceSetting& st = info.settings[i];
                if (v >= st.min && v <= st.max) p.SetSetting(st.name, static_cast<float>(v));
                else p.settings[i] = static_cast<float>(v);
            }
            const unsigned points = r.U8();
            if (points > static_cast<unsigned>(kMaxPiecePoints)) {
                error = "This level code is damaged.";
                return std::nullopt;
            }
            // Whatever points Make gave the piece must go, or those of the code would be added
            // behind them.
            p.points.clear();
            for (unsigned i = 0; i < points && r.ok; ++i) {
                const float x = Centimetres(r.I16() / 100.0);
                const float y = Centimetres(r.I16() / 100.0);
                p.points.push_back({x, y});
            }
            s.pieces.push_back(std::move(p));
        }
    }
    // Bytes left over count as damage just as missing ones do: the fields must end exactly where
    // the checksum starts.
    if (!r.ok || !r.AtEnd()) {
        error = "This level code is damaged.";
        return std::nullopt;
    }
    // The fields are readable by now, but may still break the rules of a level. Only the first
    // problem is told, with its section when that is above 0.
    const std::vector<MadeProblem> problems = level.Problems();
    if (!problems.empty()) {
        const MadeProblem& first = problems.front();
        error = "This level cannot be played: " + first.message +
                (first.section > 0 ? " (section " + std::to_string(first.section) + ")" : "");
        return std::nullopt;
    }
    return level;
}
