#include "editor/FlightStart.h"

#include "core/Gamemanager.h"
#include "scene/GameObject.h"
#include "templates/TypeRegistry.h"

void FlightStart::OnStart() {
    Gamemanager* gm = Gamemanager::Instance();
    ov::GameObject* player = gm ? gm->playerGo.Get() : nullptr;
    if (!player) return;
    // The player keeps its own depth: only where it stands in the plane changes.
    const ov::Vec3 at = gameObject().Position();
    player->SetPosition({at.x, at.y, player->Position().z});
}

OV_REGISTER_COMPONENT(FlightStart, [](ov::TypeBuilder<FlightStart>&) {});
