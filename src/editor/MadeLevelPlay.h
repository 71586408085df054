#pragma once
// Makes a made level playable under a level number: its template, dressed in its world, put in
// the template library where the game manager loads that number from. The editor's test flight,
// a level downloaded from the leaderboard service and the service's own replay all go through
// here, so all three fly the very same level.
#include <string>

#include "editor/MadeLevel.h"

class MadeLevelPlay {
public:
    /// LEVEL (which must have no problems) as level NUMBER, entered at section FROM; false with
    /// ERROR when it cannot be.
    static bool Install(const MadeLevel& level, int number, std::string& error, int from = 1);
};
