#pragma once
// The tap-to-start overlay over a freshly loaded level: its start button, or a press anywhere on
// it that no button takes, starts the run. The music waits while it is shown.
#include <string>

#include "scene/Component.h"
#include "scene/Object.h"
#include "templates/ComponentType.h"
#include "ui/PointerHandlers.h"

namespace ov {
class Button;
}

class UIStart : public ov::Component, public ov::IPointerDownHandler {
    OV_COMPONENT(UIStart)
public:
    ov::Handle<ov::Button> StartBtn;
    /// Kept with the overlay's data; the paused controller is the game's playlist controller.
    std::string playlistName;

    /// Starts the run (the game manager closes this overlay).
    void GameStart();
    void OnPointerDown(const ov::PointerEventData& e) override;

protected:
    void OnStart() override;
};
