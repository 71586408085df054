#pragma once
// Steps a gap through a row of sprites: on each period one sprite is transparent and the rest
// show the first sprite's starting colour, the gap moving one place along and wrapping round.
#include <vector>

#include "scene/Component.h"
#include "base/Math.h"
#include "time/Timers.h"
#include "templates/ComponentType.h"

namespace ov {
class SpriteRenderer;
}

class AnimationFrame : public ov::Component {
    OV_COMPONENT(AnimationFrame)
public:
    std::vector<ov::Handle<ov::SpriteRenderer>> spriteRendererList;
    /// Step rate factor: one step every 0.2 / speed seconds of game time. Must be positive.
    float speed = 1;
    ov::TimerHandle animationTimer;
    ov::Color originColor{0, 0, 0, 0};
    int index = 0;

    /// One step of the gap (the timer calls it).
    void Step();

protected:
    void OnStart() override;
    void OnDestroyed() override;
};
