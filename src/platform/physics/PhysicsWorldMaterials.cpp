/*
 * Loads surface materials from JSON files, one shared object per resource path, and answers which
 * collider covers a point. Loading does not fail outward: whatever goes wrong is logged and the
 * caller still gets a usable material.
 */
#include "physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "base/Log.h"
#include "data/JsonText.h"
#include "templates/TemplateLibrary.h"
#include "physics/Collider.h"
#include "physics/PhysicsWorldHelpers.h"

// PhysicsWorld: material files and queries.
namespace ov {

using namespace physics_helpers;

// ---------------------------------------------------------------------------------------------
// Materials and queries

std::shared_ptr<PhysicsMaterial2D> PhysicsWorld::LoadMaterial(std::string_view resourcePath) {
    const std::string key(resourcePath);
    if (auto it = materials_.find(key); it != materials_.end()) return it->second;
    auto material = std::make_shared<PhysicsMaterial2D>();
    material->name = key;
    // Stored before the file is read, so a failed load is remembered too: later calls for that
    // path get the same default material without another read or warning.
    materials_[key] = material;
    Engine* engine = Engine::Current();
    const std::filesystem::path file = engine ? engine->templates().ResolveFile(key, ".json") : std::filesystem::path{};
    const std::string what = "Physics: material \"" + key + "\" ";
    if (!engine) {
        Log::Warning(what + "cannot be loaded without a running engine; using the default surface");
        return material;
    }
    if (file.empty()) {
        Log::Warning(what + "is not a resource path inside the assets folder; using the default surface");
        return material;
    }
    nlohmann::json j;
    std::string error;
    if (!ParseJsonFile(file.string(), j, error)) {
        Log::Warning(what + "in " + file.string() + ": " + error + "; using the default surface");
        return material;
    }
    if (!j.is_object()) {
        Log::Warning(what + "in " + file.string() + ": expected an object of bounciness and friction, got " +
                     DescribeJson(j) + "; using the default surface");
        return material;
    }
    std::string problems;
    // Gathers the complaints so that a file gives one warning, however many fields are wrong.
    auto problem = [&problems](const std::string& text) {
        if (!problems.empty()) problems += ", ";
        problems += text;
    };
    for (const auto& [name, value] : j.items()) {
        // Fields stand alone: a friction of -1 beside a bounciness of 0.5 keeps the default
        // friction and still takes the 0.5.
        float* target = name == "bounciness" ? &material->bounciness : name == "friction" ? &material->friction : nullptr;
        if (!target) {
            problem("unknown field \"" + Excerpt(name) + "\"");
        } else if (!value.is_number() || !std::isfinite(value.get<double>()) || value.get<double>() < 0) {
            problem("\"" + name + "\" must be a number of at least 0, got " + DescribeJson(value));
        } else {
            *target = value.get<float>();
        }
    }
    if (!problems.empty()) Log::Warning(what + "in " + file.string() + ": " + problems + "; defaults used there");
    return material;
}

Collider* PhysicsWorld::OverlapPoint(Vec2 point) const {
    // The box query only finds candidates whose bounds are near; TestPoint decides. Returning true
    // goes on to the next candidate, false ends the search, so the first hit wins and overlapping
    // colliders have no promised order. Edge and chain shapes have no inside in Box2D and are not
    // hit.
    struct Query : b2QueryCallback {
        b2Vec2 p;
        Collider* hit = nullptr;
        bool ReportFixture(b2Fixture* f) override {
            if (!f->TestPoint(p)) return true;
            hit = ColliderOf(f);
            return false;
        }
    } q;
    if (!Finite(point)) return nullptr;
    q.p = ToB2(point);
    b2AABB box;
    // A small box around the point: x = 2 searches from 1.999 to 2.001.
    box.lowerBound = q.p - b2Vec2(0.001f, 0.001f);
    box.upperBound = q.p + b2Vec2(0.001f, 0.001f);
    world_->QueryAABB(&q, box);
    return q.hit;
}

}  // namespace ov
