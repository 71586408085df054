#pragma once
// The two visual effects of play: stars at the pointer while flying (one per 0.25 s, at most five
// alive) and confetti at the door (one at a time, until the level is cleared).
#include <memory>

#include "scene/Component.h"
#include "scene/GameObject.h"
#include "base/Math.h"
#include "templates/ComponentType.h"

namespace ov {
class Template;
}

class EffectManager : public ov::Component {
    OV_COMPONENT(EffectManager)
public:
    std::shared_ptr<const ov::Template> starAFXTemplate;
    std::shared_ptr<const ov::Template> levelFinishFXTemplate;
    ov::Handle<ov::GameObject> levelFinishFXGo;
    ov::Handle<ov::GameObject> ClickRoot;
    ov::Handle<ov::GameObject> SceneRoot;
    bool canClickEffectCreate = true;

    void ShowClickEffect(ov::Vec3 pos);
    void CreateClickEffect(ov::Vec3 pos);
    void ShowLevelFinishEffect(ov::Vec3 pos);
    void CreateLevelFinishEffect(ov::Vec3 pos);
    void ClearSceneFX();

protected:
    void OnStart() override;
};
