#pragma once
// The game over screen: a plain retry, and a rewarded video that banks shields for the level and
// restarts it; after a test flight, a way back to the editor too. Its labels show the shields
// one video banks and those already banked (tokens).
#include "scene/Component.h"
#include "scene/GameObject.h"
#include "scene/Object.h"
#include "templates/ComponentType.h"

namespace ov {
class Button;
class Text;
}  // namespace ov

class UIGameOver : public ov::Component {
    OV_COMPONENT(UIGameOver)
public:
    /// Retry without an ad.
    ov::Handle<ov::Button> StartBtn;
    /// Labels of the ad offer and of the retry; their phrases come from the tables.
    ov::Handle<ov::Text> lblAd;
    ov::Handle<ov::Text> lblAgain;
    /// Decorations: the first chapter's (levels 1 to 10), and the later chapters'.
    ov::Handle<ov::GameObject> objSingle;
    ov::Handle<ov::GameObject> objUltimate;

    /// Retry: reloads the level.
    void GameOver();
    /// The ad button: asks the ad facade for a rewarded video, answered in OnRewardCallback.
    void GameOverAddDefenseBuff();
    /// Back to the editor, shown only when the run was a test flight of a level being made.
    void BackToEditor();
    /// The ad closed; ISREWARD tells whether it was watched to the end.
    void OnRewardCallback(bool isReward);

protected:
    void OnStart() override;

private:
    /// The one place that asks the ad facade for the shield video (it answers in OnRewardCallback).
    void RequestDefenseRewardVideo();
};
