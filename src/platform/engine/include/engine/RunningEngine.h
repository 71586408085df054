#pragma once
// What most game code needs of the running engine without the engine's whole class (its members,
// its list of subsystem slots): a header that seldom changes, so that editing Engine.h rebuilds
// only the files that use the engine itself. Widely included headers (the singleton base, small
// behaviours) include this one.
#include <cstdint>

namespace ov {

class Scene;

class RunningEngine {
public:
    /// The running engine's scene, or null when no engine runs.
    static Scene* CurrentScene();
    /// Counts engines made in this process (Engine::RunSerial).
    static uint64_t RunSerial();
    /// Asks the window loop for the next frame at once (Engine::KeepFramesComing).
    static void KeepFramesComing();
};

}  // namespace ov
