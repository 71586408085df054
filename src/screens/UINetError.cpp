/*
 * Asks the engine to quit, and registers the handler so it can be reached by name.
 */
#include "screens/UINetError.h"

#include "engine/Engine.h"
#include "templates/TypeRegistry.h"

void UINetError::OnKickOff() { ov::Engine::Get().Quit(); }

OV_REGISTER_COMPONENT(UINetError,
                      [](ov::TypeBuilder<UINetError>& t) { t.Method("OnKickOff", &UINetError::OnKickOff); });
