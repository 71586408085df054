/*
 * Sets up a canvas scaler at creation, then switches its matched axis on refreshes. The design
 * size and both ratios come from the manager, which the base class's creation step initialises.
 * Without a scaler the set-up logs and stops, and refreshes do nothing.
 */
#include "presentation/AdaptationCanvas.h"

#include "scene/GameObject.h"
#include "base/Log.h"
#include "presentation/AdaptationManager.h"
#include "templates/TypeRegistry.h"

void AdaptationCanvas::OnCreate() {
    // Must run before Init: it makes the manager replace an unusable design size, which Init then
    // copies as the reference resolution.
    AdaptationBase::OnCreate();
    Init();
}

void AdaptationCanvas::Init() {
    canvasScaler = gameObject().GetComponent<ov::CanvasScaler>();
    ov::CanvasScaler* scaler = canvasScaler.Get();
    AdaptationManager* manager = AdaptationManager::Instance();
    if (!scaler) {
        ov::Log::Info("AdaptationCanvas on \"" + gameObject().Path() + "\" has no CanvasScaler to adapt");
        return;
    }
    scaler->uiScaleMode = ov::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    if (manager)
        scaler->referenceResolution = {static_cast<float>(manager->defaultWidth),
                                       static_cast<float>(manager->defaultHeight)};
    scaler->screenMatchMode = ov::CanvasScaler::ScreenMatchMode::MatchWidthOrHeight;
    scaler->matchWidthOrHeight = 1;
}

void AdaptationCanvas::OnScreenResize() {
    AdaptationManager* manager = AdaptationManager::Instance();
    ov::CanvasScaler* scaler = canvasScaler.Get();
    if (!manager || !scaler || !manager->wideMode) return;
    // For a 1280x720 design (1.78), 2400x1080 (2.22) matches height and 1024x768 (1.33) matches
    // width. Portrait has already returned above and keeps its previous match.
    scaler->matchWidthOrHeight = manager->actualRatio >= manager->defaultRatio ? 1.0f : 0.0f;
}

namespace ov {
OV_REGISTER_COMPONENT(AdaptationCanvas,
                      [](TypeBuilder<AdaptationCanvas>& t) { t.Field("canvasScaler", &AdaptationCanvas::canvasScaler); });
}  // namespace ov
