/*
 * Asks for the engine on each call, with one lasting static clock as the fallback.
 */
#include "time/Time.h"

#include "engine/Engine.h"

namespace ov {

Time& Time::Current() {
    static Time standalone;
    Engine* engine = Engine::Current();
    return engine ? engine->time() : standalone;
}

}  // namespace ov
