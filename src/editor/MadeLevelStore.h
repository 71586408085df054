#pragma once
// The levels a player made, kept in the preferences store beside the records: each level as its
// share code under a key of its own, and the list of them in order. A save writes the level and
// the list in one transaction, so a crash at any moment leaves the old state or the new one,
// never a level missing from the list or a list naming a level that was never written. A stored
// level that no longer reads back is logged once and left out of the list, never deleted.
#include <optional>
#include <string>
#include <vector>

#include "editor/MadeLevel.h"

namespace ov {
class Prefs;
}

class MadeLevelStore {
public:
    /// Levels kept at most.
    static constexpr int kMaxLevels = 200;

    explicit MadeLevelStore(ov::Prefs& prefs) : prefs_(prefs) {}

    /// The ids of the stored levels, newest last.
    std::vector<int> Ids() const;
    /// The level stored under ID, or nothing (logged when it is there but damaged).
    std::optional<MadeLevel> Load(int id) const;
    /// Stores LEVEL under ID, or under a new id when ID is 0; returns the id, or 0 when the store
    /// is full or ID names no stored level.
    int Save(const MadeLevel& level, int id = 0);
    /// Takes the level off the list (its code stays behind, unreachable); false when there is none.
    bool Remove(int id);

    static std::string LevelKey(int id) { return "OV_MADE_LEVEL_" + std::to_string(id); }
    static constexpr const char* kListKey = "OV_MADE_LEVELS";
    static constexpr const char* kNextIdKey = "OV_MADE_NEXT_ID";

private:
    void WriteList(const std::vector<int>& ids, const std::string* levelKey, const std::string* code, int nextId);

    ov::Prefs& prefs_;
};
