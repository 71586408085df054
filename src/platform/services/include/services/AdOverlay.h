#pragma once
// The ad on screen: a full-screen layer above every canvas with a video-like animated card, a
// countdown to the reward and a close button. Closing before the countdown ends forfeits the
// reward; the service hears of the reward and of the close.
#include "scene/Component.h"
#include "scene/Object.h"
#include "templates/ComponentType.h"

namespace ov {

class AdMediation;
class GameObject;
class Scene;
class Text;

class AdOverlay : public Component {
    OV_COMPONENT(AdOverlay)
public:
    /// Draw order of the overlay's canvas: above the game's canvases and the loading layer.
    static constexpr int kSortingOrder = 1000;

    /// Builds the overlay as a new root object "AdOverlay" and returns its component.
    static AdOverlay* Create(Scene& scene, AdMediation& service);

    float SecondsLeft() const;
    bool RewardReached() const { return rewardReached_; }

    void OnUpdate() override;

private:
    void ShowCountdown();

    AdMediation* service_ = nullptr;
    float duration_ = 15;
    float elapsed_ = 0;
    bool rewardReached_ = false;
    int shownSeconds_ = -1;
    Handle<Text> countdown_;
    Handle<GameObject> hero_;
    Handle<GameObject> shield_;
    Handle<GameObject> cloudA_;
    Handle<GameObject> cloudB_;
    Handle<GameObject> progress_;
};

}  // namespace ov
