/*
 * Keeps the nine-slice borders read from JSON in one map and answers lookups by sprite path. Keys
 * are normalised both when stored and when looked up, so either spelling finds the same entry. The
 * first Find loads the tables when nothing has been loaded and a folder callback was given.
 */
#include "render/SliceTable.h"

#include <nlohmann/json.hpp>
#include <system_error>

#include "base/Log.h"
#include "data/JsonText.h"

namespace ov {

std::string SliceTable::Normalize(const std::string& key) {
    constexpr std::string_view prefix = "Sprites/";
    if (key.compare(0, prefix.size(), prefix) == 0) return key.substr(prefix.size());
    return key;
}

void SliceTable::Load(const std::filesystem::path& assetsDir) {
    // Set even when no file turns up, so that Find does not go back to the disk on each lookup.
    loaded_ = true;
    // The order matters: both files write into the same map, so a sprite named in both takes its
    // borders from UI/slices.json.
    for (const auto& file : {assetsDir / "Sprites" / "slices.json", assetsDir / "Sprites" / "UI" / "slices.json"}) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(file, ec)) LoadFile(file);
    }
}

bool SliceTable::LoadFile(const std::filesystem::path& file) {
    loaded_ = true;
    nlohmann::json doc;
    std::string error;
    if (!ParseJsonFile(file.string(), doc, error)) {
        Log::Warning("the nine-slice table " + file.string() + " cannot be read (" + error + "); ignored");
        return false;
    }
    if (!doc.is_object()) {
        Log::Warning("the nine-slice table " + file.string() + " is not a JSON object of sprite borders (" +
                     DescribeJson(doc) + "); ignored");
        return false;
    }
    std::string bad;
    for (const auto& [key, value] : doc.items()) {
        bool ok = value.is_array() && value.size() == 4;
        SliceBorders b{};
        for (size_t i = 0; ok && i < 4; ++i) {
            ok = value[i].is_number() && value[i].get<double>() >= 0;
            if (ok) b[i] = value[i].get<float>();
        }
        // A bad entry costs only itself: the others are still stored, and the rejected keys are
        // gathered for one warning.
        if (!ok) {
            bad += (bad.empty() ? "" : ", ") + key;
            continue;
        }
        borders_[Normalize(key)] = b;
    }
    if (!bad.empty())
        Log::Warning("the nine-slice table " + file.string() +
                     " has entries that are not [left, top, right, bottom] of non-negative numbers: " + bad);
    return true;
}

std::optional<SliceBorders> SliceTable::Find(const std::string& sprite) {
    if (!loaded_ && assetsDir_) {
        const std::filesystem::path dir = assetsDir_();
        // An empty folder leaves loaded_ false, so the next lookup asks again.
        if (!dir.empty()) Load(dir);
    }
    if (auto it = borders_.find(Normalize(sprite)); it != borders_.end()) return it->second;
    return std::nullopt;
}

}  // namespace ov
