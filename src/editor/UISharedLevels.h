#pragma once
// "Shared levels": the levels players published to the leaderboard service, newest or most
// played first, each with its creator, world, plays and best verified time, and a button that
// downloads it and plays it (its runs then go to its board). Reached from "My levels". Without
// the service, or offline, it says so and keeps everything on the device as it was; offline,
// the levels downloaded before are listed and play from their kept copies.
#include <vector>

#include "core/SharedLevels.h"
#include "scene/Component.h"
#include "templates/ComponentType.h"

class UISharedLevels : public ov::Component {
    OV_COMPONENT(UISharedLevels)
public:
    static constexpr int kRows = 6;

    void OnBack();
    void OnNewest();
    void OnMostPlayed();
    void OnPrev();
    void OnNext();
    void Play(int row);

    /// Downloads the published level ID (or takes the kept copy), checks it as any code from
    /// elsewhere is checked, and plays it; a toast says why when it cannot be played.
    static void PlayShared(long long id);

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    void Ask(bool mostPlayed, int page);
    void Fill();
    int shownVersion_ = -1;
    /// The levels in the rows: the listing's page, or offline the levels kept from downloads.
    std::vector<SharedLevels::Listed> rows_;
    bool keptRows_ = false;
};
