#pragma once
// The corner button of the selection screens (home, close) slides from where the template puts
// it, off the top-left corner, to its place as the screen opens.
#include "scene/GameObject.h"
#include "base/Math.h"

class SlideIn {
public:
    static constexpr ov::Vec2 kCorner{80, -80};
    static constexpr float kSeconds = 0.3f;

    /// Tweens the anchored position of BUTTON's rectangle to kCorner over kSeconds (the tween ends
    /// with the button).
    static void CornerButton(ov::GameObject& button);
};
