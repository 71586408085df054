#pragma once
// Where a test flight of a made level from a later section begins: the first section of such a
// flight carries one, at the portal's mouth, and the player is put there when the level comes up
// (and again at each retry, since a retry loads the level anew).
#include "scene/Component.h"
#include "templates/ComponentType.h"

class FlightStart : public ov::Component {
    OV_COMPONENT(FlightStart)

protected:
    void OnStart() override;
};
