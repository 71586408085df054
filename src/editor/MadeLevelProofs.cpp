#include "editor/MadeLevelProofs.h"

#include "core/GameDefine.h"
#include "core/SharedLevels.h"
#include "data/JsonDocument.h"
#include "data/Prefs.h"
#include "editor/MadeLevelCode.h"

namespace {
// A kept code longer than any share code is not even read; a way at most this long.
constexpr size_t kMaxCodeBytes = MadeLevelCode::kMaxCodeBytes;
constexpr size_t kMaxWayBytes = 256 * 1024;
}  // namespace

bool MadeLevelProofs::Flown(int id, const std::string& code) const {
    const std::string kept = prefs_.GetString(
        SharedLevels::kFlightPrefix + std::to_string(GameDefine::MadeLevelBase + id), "", kMaxWayBytes);
    return !code.empty() && !kept.empty() && ov::JsonDocument::Parse(kept).Root().Get("code").AsString() == code;
}

void MadeLevelProofs::MarkPublished(int id, const std::string& code, const std::vector<std::string>& way) {
    std::string lines;
    for (const std::string& line : way) lines += line + "\n";
    // Both in one transaction: a publication is never kept without its way.
    prefs_.SetAll({{PublishedKey(id), code}, {WayKey(id), lines}});
}

bool MadeLevelProofs::Published(int id, const std::string& code) const {
    return !code.empty() && prefs_.GetString(PublishedKey(id), "", kMaxCodeBytes) == code;
}

std::string MadeLevelProofs::Way(int id) const { return prefs_.GetString(WayKey(id), "", kMaxWayBytes); }
