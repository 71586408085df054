#pragma once
// The size of the window (or of the headless frame) in pixels. The application sets it at start
// and the UI system follows window resizes; layout, raycasts and screen adaptation read it.
#include "platform/Math.h"

namespace ov {

class Screen {
public:
    static int width();
    static int height();
    static Vec2 Size();
    /// Sizes below one pixel are refused (a minimised window reports zero): the last size stays.
    static void SetSize(int width, int height);
};

}  // namespace ov
