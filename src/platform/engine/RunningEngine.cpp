/*
 * Each call forwards to a static of Engine; CurrentScene answers null when no engine runs.
 */
#include "engine/RunningEngine.h"

#include "engine/Engine.h"

namespace ov {

Scene* RunningEngine::CurrentScene() {
    Engine* engine = Engine::Current();
    return engine ? &engine->scene() : nullptr;
}

uint64_t RunningEngine::RunSerial() { return Engine::RunSerial(); }

void RunningEngine::KeepFramesComing() { Engine::KeepFramesComing(); }

}  // namespace ov
