#pragma once
// A trigger at the end of a section. When the player flies in, it hides the section just done,
// shows the next, moves the camera by its own offset and carries the player on; the final one
// ends the level. It acts only for the section the player is in, so at most once per run.
#include "scene/Component.h"
#include "scene/GameObject.h"
#include "base/Math.h"
#include "templates/ComponentType.h"

class CheckPoint : public ov::Component {
    OV_COMPONENT(CheckPoint)
public:
    /// The section this checkpoint closes.
    int sectionId = -1;
    bool isFinal = false;
    /// Added to the camera container's local position when passed.
    ov::Vec3 addCameraPos{0, 0, 0};

    /// The section change: hide "Section<id>", show "Section<id+1>", move on.
    void DealRoomShow();

protected:
    void OnTriggerEnter(ov::Collider& other) override;

private:
    /// "Section" + ID among the children of the grandparent, else of the great-grandparent.
    ov::GameObject* FindSection(int id) const;
};
