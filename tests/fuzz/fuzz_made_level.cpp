// A made level's share code from anywhere (a paste, a file, a request to publish to the
// leaderboard service): a level or a reason, nothing else; a level read has no problem, its own
// code reads back as the very same level, and the editor's fairness rules and the template
// writer take it without trouble. After the first line break the rest of the input is a flight's
// trace, as the service reads a creator's flight beside the code.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "core/RunTrace.h"
#include "editor/MadeLevelCheck.h"
#include "editor/MadeLevelCode.h"
#include "editor/MadeLevelTemplate.h"

namespace {

/// BYTES as a code that passes the checksum: "ORV1-", URL-safe base64 of them and their CRC-32.
/// Without it almost every input stops at the checksum and the reader behind it goes unfuzzed.
std::string Sealed(const std::string& bytes) {
    uint32_t crc = 0xffffffffu;
    for (unsigned char c : bytes) {
        crc ^= c;
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    std::string raw = bytes;
    for (int k = 0; k < 4; ++k) raw += static_cast<char>((~crc >> (8 * k)) & 0xff);
    static const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string out = "ORV1-";
    for (size_t i = 0; i < raw.size(); i += 3) {
        uint32_t n = static_cast<uint8_t>(raw[i]) << 16;
        if (i + 1 < raw.size()) n |= static_cast<uint8_t>(raw[i + 1]) << 8;
        if (i + 2 < raw.size()) n |= static_cast<uint8_t>(raw[i + 2]);
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        if (i + 1 < raw.size()) out += kAlphabet[(n >> 6) & 63];
        if (i + 2 < raw.size()) out += kAlphabet[n & 63];
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = ov::fuzz::Text(data, size);
    const size_t lineBreak = text.find('\n');
    // An input starting "OVL" is the binary form itself, sealed here; any other is a code as given.
    const std::string first = text.substr(0, lineBreak);
    const std::string code = first.rfind("OVL", 0) == 0 ? Sealed(first) : first;
    std::string error;
    const std::optional<MadeLevel> level = MadeLevelCode::Decode(code, error);
    if (!level) {
        if (error.empty()) __builtin_trap();  // a refusal always says why
    } else {
        if (!level->Problems().empty()) __builtin_trap();
        std::string again;
        const std::optional<MadeLevel> reread = MadeLevelCode::Decode(MadeLevelCode::Encode(*level), again);
        if (!reread || !(*reread == *level)) __builtin_trap();
        (void)MadeLevelCheck::Problems(*level);
        if (MadeLevelTemplate::Write(*level, WorldDress{}).empty()) __builtin_trap();
    }
    if (lineBreak != std::string::npos) {
        constexpr size_t kMaxSteps = 10 * 3000;
        std::string why;
        const std::optional<RunTrace> trace = RunTrace::Decode(text.substr(lineBreak + 1), kMaxSteps, &why);
        if (!trace && why.empty()) __builtin_trap();
        if (trace && trace->steps.size() > kMaxSteps) __builtin_trap();
    }
    return 0;
}
