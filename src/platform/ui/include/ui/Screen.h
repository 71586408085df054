#pragma once
// The size of the window (or of the headless frame) in pixels. While a renderer runs it is the
// renderer's output size; without one (unit tests, a program that draws nothing) it is the size
// last set here, which the UI system keeps in step with window resizes. Layout, raycasts and
// screen adaptation read it.
#include "base/Math.h"

namespace ov {

class Screen {
public:
    static int width();
    static int height();
    static Vec2 Size();
    /// The size to use when no renderer runs. Sizes below one pixel are refused (a minimised
    /// window reports zero): the last size stays.
    static void SetSize(int width, int height);
};

}  // namespace ov
