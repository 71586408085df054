#include "physics/BodyInterpolation.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/Engine.h"
#include "physics/Rigidbody2D.h"
#include "scene/GameObject.h"
#include "scene/Scene.h"
#include "time/Time.h"

namespace ov {
namespace {

template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

float LerpAngle(float from, float to, float t) {
    float d = std::fmod(to - from, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return from + d * t;
}

}  // namespace

void BodyInterpolation::PhysicsStep(float) {
    Engine* engine = Engine::Current();
    if (!engine) return;
    // The step has written its poses back to the objects: the last one becomes the start of the
    // next stretch. Bodies come and go with levels, so the list is rebuilt from the scene.
    std::vector<Track>& next = nextScratch_;
    next.clear();
    for (Component* c : engine->scene().Tracked<Rigidbody2D>().Items()) {
        auto* rb = static_cast<Rigidbody2D*>(c);
        if (rb->bodyType() == RigidbodyType2D::Static || !rb->IsActiveAndEnabled()) continue;
        GameObject& o = rb->gameObject();
        const Pose now{o.Position().xy(), o.WorldRotation()};
        Track t{Handle<Rigidbody2D>(rb), Handle<GameObject>(&o), now, now};
        for (const Track& old : tracks_)
            if (old.body.Get() == rb && old.owner.Get() == &o) {
                t.from = old.to;
                break;
            }
        next.push_back(t);
    }
    tracks_.swap(next);
}

void BodyInterpolation::Render() {
    saved_.clear();
    const float alpha = std::clamp(Time::Current().fixedStepFraction, 0.0f, 1.0f);
    for (Track& t : tracks_) {
        GameObject* o = t.owner.Get();
        if (!o || !t.body) continue;
        const Pose now{o->Position().xy(), o->WorldRotation()};
        // Moved since its step by something else than physics: that pose is the one to show, and
        // the next stretch starts from it.
        if (!SameBits(now.position, t.to.position) || !SameBits(now.rotation, t.to.rotation)) {
            t.from = t.to = now;
            continue;
        }
        if (SameBits(t.from.position, t.to.position) && SameBits(t.from.rotation, t.to.rotation)) continue;
        saved_.push_back({t.owner, o->localPosition(), o->localEulerAngles()});
        const Vec2 p = t.from.position + (t.to.position - t.from.position) * alpha;
        // The drawn pose goes back bit for bit after the drawing, before anything else reads it:
        // the physics world need not hear of it (it would look the body over at the next step).
        o->WriteUnqueued([&] {
            o->SetPosition(Vec3(p.x, p.y, o->Position().z));
            const float turn = LerpAngle(t.from.rotation, t.to.rotation, alpha) - t.to.rotation;
            o->SetLocalRotation(o->localEulerAngles().z + turn);
        });
    }
}

void BodyInterpolation::AfterRender() {
    for (const Saved& s : saved_)
        if (GameObject* o = s.owner.Get()) {
            o->WriteUnqueued([&] {
                o->SetLocalPosition(s.localPosition);
                o->SetLocalEulerAngles(s.localEulerAngles);
            });
        }
    saved_.clear();
}

}  // namespace ov
