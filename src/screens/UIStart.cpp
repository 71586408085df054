/*
 * Holds the level at its tap-to-start overlay: OnStart pauses the playlist and wires the button,
 * and both the button and a bare press end in GameStart, which hands over to the game manager.
 */
#include "screens/UIStart.h"

#include <string>

#include "engine/Engine.h"
#include "core/GameDefine.h"
#include "core/Gamemanager.h"
#include "scene/GameObject.h"
#include "audio/AudioManager.h"
#include "ui/Button.h"
#include "templates/TypeRegistry.h"

void UIStart::OnStart() {
    if (ov::Button* b = StartBtn.Get()) b->onClick.AddListener([this] { GameStart(); });
    if (ov::AudioManager* audio = ov::Engine::Get().Find<ov::AudioManager>())
        audio->PausePlaylist(std::string(GameDefine::playlistControllerName));
}

void UIStart::GameStart() {
    // Two presses in the frame that closes the overlay must not start the run twice.
    if (gameObject().IsDestroying()) return;
    // The overlay does not close itself here; without a game manager the press has no effect.
    if (Gamemanager* gm = Gamemanager::Instance()) gm->GameStart();
}

// Shares GameStart with the button, so the same guard against a second start covers both.
void UIStart::OnPointerDown(const ov::PointerEventData&) { GameStart(); }

OV_REGISTER_COMPONENT(UIStart, [](ov::TypeBuilder<UIStart>& t) {
    t.Field("StartBtn", &UIStart::StartBtn).Field("playlistName", &UIStart::playlistName);
    t.Method("GameStart", &UIStart::GameStart);
});
