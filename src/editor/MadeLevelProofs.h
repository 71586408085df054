#pragma once
// What has been proven of a stored made level, kept in the preferences store beside it: that its
// creator flew it to the door (the flight the leaderboard client keeps to send with it,
// SharedLevels::KeepFlight: a test flight from the first section, no shield up, that reached the
// door), and that it was published (with the way the solver found). Each is kept with the share
// code of the level as it was then, so it holds only while the level is still that level: any
// edit makes the code differ and the proof no longer counts, and an undo back to the very same
// level makes it count again.
#include <string>
#include <vector>

namespace ov {
class Prefs;
}

class MadeLevelProofs {
public:
    explicit MadeLevelProofs(ov::Prefs& prefs) : prefs_(prefs) {}

    /// Whether level ID, as CODE, was flown to its door by its creator.
    bool Flown(int id, const std::string& code) const;
    /// Level ID, as CODE, was published; WAY is the solver's way through it (driver lines).
    void MarkPublished(int id, const std::string& code, const std::vector<std::string>& way);
    bool Published(int id, const std::string& code) const;
    /// The way kept with the level's publication, one driver line a line; empty when none.
    std::string Way(int id) const;

    static std::string PublishedKey(int id) { return "OV_MADE_PUBLISHED_" + std::to_string(id); }
    static std::string WayKey(int id) { return "OV_MADE_WAY_" + std::to_string(id); }

private:
    ov::Prefs& prefs_;
};
