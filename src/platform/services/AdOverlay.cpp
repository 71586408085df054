#include "services/AdOverlay.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "scene/GameObject.h"
#include "text/Localization.h"
#include "scene/Scene.h"
#include "services/AdMediation.h"
#include "services/ServiceUI.h"
#include "ui/Button.h"
#include "ui/FocusScope.h"
#include "ui/Image.h"
#include "ui/RectMask2D.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"
#include "templates/TypeRegistry.h"

namespace ov {
namespace {

constexpr Vec2 kCardSize{880, 495};
constexpr float kProgressWidth = 840;

// Without a Localization subsystem the key itself is shown, so a label is not left blank.
std::string Phrase(const char* key) {
    Localization* loc = Engine::Get().Find<Localization>();
    return loc ? loc->GetText(key) : std::string(key);
}

// Sets both coordinates, not just x. An object that is gone or has no RectTransform is skipped.
void SetX(GameObject* o, float x, float y) {
    if (!o) return;
    if (auto* r = o->GetComponent<RectTransform>()) r->anchoredPosition = {x, y};
}

}  // namespace

AdOverlay* AdOverlay::Create(Scene& scene, AdMediation& service) {
    GameObject* root = ServiceUI::MakeCanvas(scene, "AdOverlay", kSortingOrder);
    AdOverlay* overlay = root->AddComponent<AdOverlay>();
    overlay->service_ = &service;
    // Read once: a later change of the service's reward time does not affect an overlay already on
    // screen.
    overlay->duration_ = service.RewardSeconds();

    // Everything under the ad is out of reach while it plays.
    ServiceUI::AddImage(ServiceUI::MakeFill(scene, "Dim", root), "", Color{0.02f, 0.02f, 0.06f, 0.94f}, false, true);

    GameObject* card = ServiceUI::MakeRect(scene, "Video", root, {0, 10}, kCardSize);
    ServiceUI::AddImage(card, "Sprites/Game/background_2", ServiceUI::kWhite, false, true);
    // The clouds drift in and out across its edges: the video is seen only on its card.
    card->AddComponent<RectMask2D>();
    // The whole card is the click target. The bare overlay pointer relies on the card sitting
    // under root, the object that carries the overlay.
    card->AddComponent<Button>()->onClick.AddListener([overlay] {
        if (overlay->service_) overlay->service_->OnOverlayClicked();
    });
    GameObject* cloudA = ServiceUI::MakeRect(scene, "CloudA", card, {-200, 140}, {220, 110});
    ServiceUI::AddImage(cloudA, "Sprites/Game/cloud", Color{1, 1, 1, 0.85f});
    GameObject* cloudB = ServiceUI::MakeRect(scene, "CloudB", card, {220, -60}, {160, 80});
    ServiceUI::AddImage(cloudB, "Sprites/Game/cloud", Color{1, 1, 1, 0.7f});
    GameObject* shield = ServiceUI::MakeRect(scene, "Shield", card, {0, 0}, {190, 190});
    ServiceUI::AddImage(shield, "Sprites/Game/shield", Color{1, 1, 1, 0.9f});
    GameObject* hero = ServiceUI::MakeRect(scene, "Hero", card, {0, 0}, {120, 120});
    ServiceUI::AddImage(hero, "Sprites/Game/player_body");
    hero->GetComponent<Image>()->preserveAspect = true;

    GameObject* tagline = ServiceUI::MakeRect(scene, "Tagline", card, {0, -170}, {800, 60});
    Text* tag = ServiceUI::AddText(tagline, Phrase("AdOverlayTagline"), 40, ServiceUI::kWhite, true);
    tag->overflow = TextOverflow::BestFit;
    tag->bestFitMaxSize = 40;
    tag->bestFitMinSize = 22;
    tag->outline = true;
    tag->outlineColor = ServiceUI::kInk;
    tag->outlineWidth = 3;

    GameObject* track = ServiceUI::MakeRect(scene, "Progress", card, {0, -232}, {kProgressWidth, 14});
    ServiceUI::AddImage(track, "", Color{0, 0, 0, 0.45f});
    GameObject* fill = scene.CreateObject("Fill", track);
    RectTransform* fr = fill->AddComponent<RectTransform>();
    // Both x anchors lie on the track's left edge, so sizeDelta.x is the fill's width in full,
    // while the y anchors stretch it to the track's height. With the pivot on the left it grows
    // rightwards from zero.
    fr->anchorMin = {0, 0};
    fr->anchorMax = {0, 1};
    fr->pivot = {0, 0.5f};
    fr->sizeDelta = {0, 0};
    ServiceUI::AddImage(fill, "", ServiceUI::kGold);

    GameObject* badge = ServiceUI::MakeRect(scene, "Sponsored", root, {-330, 300}, {420, 56});
    ServiceUI::AddImage(badge, "Sprites/UI/hud_chip", ServiceUI::kWhite, true);
    Text* sponsored = ServiceUI::AddText(ServiceUI::MakeFill(scene, "Label", badge), Phrase("AdOverlaySponsored"), 26,
                                         ServiceUI::kWhite, true);
    sponsored->overflow = TextOverflow::BestFit;
    sponsored->bestFitMaxSize = 26;
    sponsored->bestFitMinSize = 16;

    GameObject* chip = ServiceUI::MakeRect(scene, "Countdown", root, {250, 300}, {360, 56});
    ServiceUI::AddImage(chip, "Sprites/UI/hud_chip", ServiceUI::kWhite, true);
    Text* countdown = ServiceUI::AddText(ServiceUI::MakeFill(scene, "Label", chip), "", 26, ServiceUI::kWhite, true);
    countdown->overflow = TextOverflow::BestFit;
    countdown->bestFitMaxSize = 26;
    countdown->bestFitMinSize = 16;

    Button* close = ServiceUI::MakeButton(scene, "CloseBtn", root, {480, 300}, {72, 72}, "Sprites/UI/button_round_danger",
                                          "", 28, false);
    ServiceUI::AddImage(ServiceUI::MakeRect(scene, "Icon", &close->gameObject(), {0, 2}, {36, 36}), "Sprites/UI/icon_close");
    close->onClick.AddListener([overlay] {
        if (overlay->service_) overlay->service_->OnOverlayClosed();
    });
    // Keys and the pad reach the close button; Esc or B close the ad as it does.
    FocusScope* scope = root->AddComponent<FocusScope>();
    scope->defaultSelection = close;
    scope->cancelButton = close;

    // These must be set before the two calls below, which skip whatever is still unset.
    overlay->countdown_ = countdown;
    overlay->hero_ = hero;
    overlay->shield_ = shield;
    overlay->cloudA_ = cloudA;
    overlay->cloudB_ = cloudB;
    overlay->progress_ = fill;
    overlay->ShowCountdown();
    // Puts the sprites in their computed places before Create returns, replacing the positions
    // given above. With a reward time of zero, the reward is reported from inside this call,
    // before the caller has the pointer.
    overlay->OnUpdate();
    return overlay;
}

float AdOverlay::SecondsLeft() const { return std::max(0.0f, duration_ - elapsed_); }

void AdOverlay::ShowCountdown() {
    Text* label = countdown_.Get();
    if (!label) return;
    if (rewardReached_) {
        label->text = Phrase("AdOverlayRewarded");
        label->color = ServiceUI::kGold;
        return;
    }
    // Rounded up, so 4.2 seconds left reads 5, and 1 stays until the time is up.
    const int seconds = static_cast<int>(std::ceil(SecondsLeft()));
    // Called on every update, but the phrase is looked up and rebuilt only when the whole second
    // changes.
    if (seconds == shownSeconds_) return;
    shownSeconds_ = seconds;
    std::string text = Phrase("AdOverlayCountdown");
    const std::string mark = "{SECONDS}";
    // A translation without the mark is shown as it stands.
    if (size_t at = text.find(mark); at != std::string::npos) text.replace(at, mark.size(), std::to_string(seconds));
    label->text = text;
}

void AdOverlay::OnUpdate() {
    // The "video" and its countdown play on whatever the player does.
    Engine::KeepFramesComing();
    // Unscaled time, so the ad also runs while the game is paused or slowed.
    elapsed_ += Time::Current().unscaledDeltaTime;
    // The "video": the robot bobs through drifting clouds inside its shield.
    const float t = elapsed_;
    // Swings x between -160 and 160 and y between -40 and 80. The shield uses the same formulas,
    // so the two stay together; change both or neither.
    SetX(hero_.Get(), std::sin(t * 0.9f) * 160, std::sin(t * 2.6f) * 60 + 20);
    SetX(shield_.Get(), std::sin(t * 0.9f) * 160, std::sin(t * 2.6f) * 60 + 20);
    if (GameObject* s = shield_.Get()) s->SetLocalRotation(std::fmod(t * 40, 360.0f));
    // Moves left from 440 to -440, half the card's width each way, then starts again at the right.
    // The added 240 sets the start: at t = 0 x is 200, and a full crossing takes 880 / 90, about
    // 9.8 seconds.
    SetX(cloudA_.Get(), 440 - std::fmod(t * 90 + 240, 880.0f), 140);
    SetX(cloudB_.Get(), 440 - std::fmod(t * 140 + 660, 880.0f), -60);
    // Five seconds into a twenty second ad gives 840 * 0.25 = 210. The floor of 0.01 avoids
    // dividing by a zero duration, and the cap keeps the bar within its track once the time is
    // over.
    if (GameObject* fill = progress_.Get())
        if (auto* r = fill->GetComponent<RectTransform>())
            r->sizeDelta = {kProgressWidth * std::min(1.0f, elapsed_ / std::max(0.01f, duration_)), 0};
    if (!rewardReached_ && elapsed_ >= duration_) {
        // Set before the service is called, so the reward is reported once per overlay and
        // ShowCountdown already picks the rewarded text. The service call comes last, and nothing
        // of the overlay is touched after it.
        rewardReached_ = true;
        ShowCountdown();
        if (service_) service_->OnOverlayRewardReached();
        return;
    }
    ShowCountdown();
}

OV_REGISTER_COMPONENT(AdOverlay, [](TypeBuilder<AdOverlay>&) {});

}  // namespace ov
