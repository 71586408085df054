#pragma once
// Holds an end-of-run screen back for a beat: the screen exists and has done its set-up (the
// record is stored at once), but for BEAT seconds it is invisible and takes no press, so the
// player sees the hit, the tumble or the walk into the door; then it fades in. Presses during the
// beat land on the screen's own backdrop and do nothing, and keys find no button to focus.
#include "scene/Component.h"
#include "templates/ComponentType.h"

namespace ov {
class CanvasGroup;
}  // namespace ov

class PanelBeat : public ov::Component {
    OV_COMPONENT(PanelBeat)
public:
    /// Seconds of game time before the screen shows.
    float beat = 0.5f;
    /// Seconds of the fade-in after the beat.
    float fadeIn = 0.2f;

    /// True until the beat is over.
    bool InBeat() const { return inBeat_; }

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    void Reveal();
    ov::CanvasGroup* Group();

    bool inBeat_ = true;
};
