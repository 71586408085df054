#pragma once
// When the adaptation components ask the adaptation manager to refresh.
#include <cstdint>

enum class ResizeType : int32_t {
    OnStart = 0,         ///< once, when the component is first updated
    OnEnable = 1,        ///< each time the component is enabled
    OnScreenChange = 2,  ///< every frame in which the screen size differs from the last one acted on
};
