/*
 * Turns made levels into preference entries and back: a code for each level, a comma-separated
 * list of ids and a counter for the next id. Save and Remove each read the list afresh through
 * Ids, change that copy and hand it to WriteList. Nothing is cached here.
 */
#include "editor/MadeLevelStore.h"

#include <algorithm>
#include <charconv>

#include "base/Log.h"
#include "data/Prefs.h"
#include "editor/MadeLevelCode.h"

std::vector<int> MadeLevelStore::Ids() const {
    const std::string list = prefs_.GetString(kListKey);
    std::vector<int> ids;
    size_t start = 0;
    while (start < list.size() && ids.size() < static_cast<size_t>(kMaxLevels)) {
        size_t end = list.find(',', start);
        if (end == std::string::npos) end = list.size();
        int id = 0;
        const auto [ptr, ec] = std::from_chars(list.data() + start, list.data() + end, id);
        // A token counts when all of it is a positive number not yet taken: "3,x,3,7" gives 3 and
        // 7 and logs the other two.
        if (ec == std::errc() && ptr == list.data() + end && id > 0 &&
            std::find(ids.begin(), ids.end(), id) == ids.end()) {
            ids.push_back(id);
        } else {
            ov::Log::Info("made levels: the stored list holds \"" + list.substr(start, end - start) +
                          "\", which is no level id; it is left out");
        }
        start = end + 1;
    }
    return ids;
}

std::optional<MadeLevel> MadeLevelStore::Load(int id) const {
    const std::string key = LevelKey(id);
    if (!prefs_.HasKey(key)) return std::nullopt;
    std::string error;
    std::optional<MadeLevel> level = MadeLevelCode::Decode(prefs_.GetString(key), error);
    if (!level) ov::Log::Info("made levels: " + key + " does not read back (" + error + "); it is left as it is");
    return level;
}

int MadeLevelStore::Save(const MadeLevel& level, int id) {
    std::vector<int> ids = Ids();
    // An unset or non-positive counter becomes 1, as 0 means a new level on the way in and a
    // failure on the way out.
    int nextId = std::max(prefs_.GetInt(kNextIdKey, 1), 1);
    if (id == 0) {
        if (static_cast<int>(ids.size()) >= kMaxLevels) return 0;
        // Ids are never reused, so that nothing stored for an old level (records, ghosts) is
        // taken for a new one's.
        for (int known : ids) nextId = std::max(nextId, known + 1);
        // With ids 4 and 9 and a counter of 1, the level gets 10 and the stored counter becomes
        // 11.
        id = nextId++;
        ids.push_back(id);
    } else if (std::find(ids.begin(), ids.end(), id) == ids.end()) {
        return 0;
    }
    const std::string key = LevelKey(id);
    const std::string code = MadeLevelCode::Encode(level);
    WriteList(ids, &key, &code, nextId);
    return id;
}

bool MadeLevelStore::Remove(int id) {
    std::vector<int> ids = Ids();
    const auto it = std::find(ids.begin(), ids.end(), id);
    if (it == ids.end()) return false;
    ids.erase(it);
    WriteList(ids, nullptr, nullptr, prefs_.GetInt(kNextIdKey, 1));
    return true;
}

// LEVELKEY and CODE go together: both set for a save, both null for a removal, which rewrites just
// the list and the counter.
void MadeLevelStore::WriteList(const std::vector<int>& ids, const std::string* levelKey, const std::string* code,
                               int nextId) {
    std::string list;
    for (int id : ids) list += (list.empty() ? "" : ",") + std::to_string(id);
    std::vector<std::pair<std::string, ov::PrefValue>> entries;
    if (levelKey) entries.emplace_back(*levelKey, *code);
    entries.emplace_back(kListKey, list);
    entries.emplace_back(kNextIdKey, nextId);
    prefs_.SetAll(entries);
}
