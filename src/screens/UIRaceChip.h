#pragma once
// On the tap-to-start overlay while a leaderboard run is raced: whose ghost it is and its time.
// Hidden otherwise.
#include "scene/Component.h"
#include "scene/Object.h"
#include "templates/ComponentType.h"

namespace ov {
class Text;
}  // namespace ov

class UIRaceChip : public ov::Component {
    OV_COMPONENT(UIRaceChip)
public:
    ov::Handle<ov::Text> label;

protected:
    void OnStart() override;
};
