#include "render/Camera.h"

#include <algorithm>

#include "engine/Engine.h"
#include "scene/GameObject.h"
#include "render/Renderer.h"
#include "templates/TypeRegistry.h"

namespace ov {

Camera* Camera::Main() {
    Engine* engine = Engine::Current();
    if (!engine) return nullptr;
    // Asked several times a frame: the typed list holds only the cameras, not every component.
    for (Component* c : engine->scene().Tracked<Camera>().Items()) {
        auto* cam = static_cast<Camera*>(c);
        if (cam->IsActiveAndEnabled() && cam->gameObject().tag == "MainCamera") return cam;
    }
    return nullptr;
}

Vec2 Camera::ScreenSize() {
    if (Renderer* r = Engine::Get().Find<Renderer>()) return r->ScreenSize();
    return {1280, 720};
}

WorldView Camera::View(Vec2 screenSize) const {
    WorldView v;
    v.center = gameObject().Position().xy();
    v.screen = {std::max(1.0f, screenSize.x), std::max(1.0f, screenSize.y)};
    // A zero or negative size would divide by zero; such a camera sees a tiny patch instead.
    const float half = std::max(orthographicSize, 1e-4f);
    v.pixelsPerUnit = v.screen.y / (2 * half);
    return v;
}

Vec3 Camera::ScreenToWorld(Vec2 screenPx) const { return ScreenToWorld(screenPx, ScreenSize()); }
Vec2 Camera::WorldToScreen(Vec3 world) const { return WorldToScreen(world, ScreenSize()); }

Vec3 Camera::ScreenToWorld(Vec2 screenPx, Vec2 screenSize) const {
    return Vec3(View(screenSize).ToWorld(screenPx));
}

Vec2 Camera::WorldToScreen(Vec3 world, Vec2 screenSize) const { return View(screenSize).ToScreen(world.xy()); }

OV_REGISTER_COMPONENT(Camera, [](TypeBuilder<Camera>& t) {
    t.Field("orthographicSize", &Camera::orthographicSize)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("cullingMask", &Camera::cullingMask);
});

}  // namespace ov
