#pragma once
// The share code of a made level: a line of text a creator can paste into a message ("ORV1-"
// and URL-safe base64 of a compact binary form, with a checksum), read back exactly. Reading is
// for text from anywhere: anything too long, damaged, of another version or describing a level
// the editor could not have made is refused with a reason, and nothing else happens.
#include <optional>
#include <string>
#include <string_view>

#include "editor/MadeLevel.h"

class MadeLevelCode {
public:
    /// Codes longer than this are refused unread (a full level of ten sections is about 20 kB).
    static constexpr size_t kMaxCodeBytes = 64 * 1024;

    static std::string Encode(const MadeLevel& level);
    /// The level of CODE, or nothing with ERROR saying why in words a player can read.
    static std::optional<MadeLevel> Decode(std::string_view code, std::string& error);
};
