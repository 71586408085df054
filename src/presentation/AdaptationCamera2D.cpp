/*
 * Resizes an orthographic camera to suit the screen's aspect ratio. Creation subscribes through
 * the base class, then looks up the Camera on the same object; each notification reads both ratios
 * from the manager. Without a Camera, refreshes only log the ratio.
 */
#include "presentation/AdaptationCamera2D.h"

#include <charconv>
#include <string>

#include "scene/GameObject.h"
#include "base/Log.h"
#include "presentation/AdaptationManager.h"
#include "templates/TypeRegistry.h"

namespace {
/// Shortest text that reads back as the same float ("1.7777778").
std::string FloatText(float v) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    // to_chars writes no terminator, so r.ptr marks where the text ends.
    return std::string(buf, r.ptr);
}
}  // namespace

void AdaptationCamera2D::OnCreate() {
    AdaptationBase::OnCreate();
    camera = gameObject().GetComponent<ov::Camera>();
    if (!camera) ov::Log::Info("AdaptationCamera2D on \"" + gameObject().Path() + "\" has no Camera to adapt");
}

// With width 24, rate 32/9 and a 16:9 design, a 2:1 screen gives 24 * (1.778 / 2) / 3.556 = 6.
// Just below 2.3 the formula gives about 5.22, so the size steps down to 5 there.
float AdaptationCamera2D::ComputeSize(float defaultRatio, float actualRatio) const {
    if (actualRatio >= 2.3f) return 5.0f;
    return width * (defaultRatio / actualRatio) / rate;
}

void AdaptationCamera2D::OnScreenResize() {
    AdaptationManager* manager = AdaptationManager::Instance();
    if (!manager) return;
    ov::Log::Info("AdaptationManager.Instance.actualRatio" + FloatText(manager->actualRatio));
    if (ov::Camera* cam = camera.Get()) cam->orthographicSize = ComputeSize(manager->defaultRatio, manager->actualRatio);
}

namespace ov {
OV_REGISTER_COMPONENT(AdaptationCamera2D, [](TypeBuilder<AdaptationCamera2D>& t) {
    t.Field("camera", &AdaptationCamera2D::camera)
        .Field("width", &AdaptationCamera2D::width)
        .Field("rate", &AdaptationCamera2D::rate);
});
}  // namespace ov
