#pragma once
// An engine with a physics world, and helpers to build bodies and read what the callbacks saw.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/CoreFixture.h"
#include "scene/GameObject.h"
#include "physics/BoxCollider2D.h"
#include "physics/CircleCollider2D.h"
#include "physics/Contact.h"
#include "physics/EdgeCollider2D.h"
#include "physics/PhysicsWorld.h"
#include "physics/PolygonCollider2D.h"
#include "physics/Rigidbody2D.h"

namespace ov::test {

/// Counts and remembers the contact and trigger callbacks its object receives.
class ContactProbe : public Component {
    OV_COMPONENT(ContactProbe)
public:
    int begins = 0, stays = 0, ends = 0, triggers = 0;
    std::vector<std::string> calls;  // "begin Ground", "stay Ground", "end Ground", "trigger Gate"
    Contact lastBegin;
    std::function<void(const Contact&)> onBegin;
    std::function<void(const Contact&)> onStay;
    std::function<void(Collider&)> onTrigger;

protected:
    void OnContactBegin(const Contact& c) override {
        ++begins;
        lastBegin = c;
        calls.push_back("begin " + NameOf(c.other));
        if (onBegin) onBegin(c);
    }
    void OnContactStay(const Contact& c) override {
        ++stays;
        calls.push_back("stay " + NameOf(c.other));
        if (onStay) onStay(c);
    }
    void OnContactEnd(const Contact& c) override {
        ++ends;
        calls.push_back("end " + NameOf(c.other));
    }
    void OnTriggerEnter(Collider& other) override {
        ++triggers;
        calls.push_back("trigger " + other.gameObject().name);
        if (onTrigger) onTrigger(other);
    }

private:
    static std::string NameOf(const GameObject* o) { return o ? o->name : "(gone)"; }
};

class PhysicsFixture : public CoreFixture {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        world_ = engine().Find<PhysicsWorld>();
    }
    EngineParts Parts() const override { return {EnginePart::Physics}; }

    PhysicsWorld& world() { return *world_; }

    /// N frames of exactly one fixed step each.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine().Frame(Time::kFixedDelta);
    }

    GameObject* Make(const std::string& name, Vec2 at, GameObject* parent = nullptr) {
        GameObject* o = scene().CreateObject(name, parent);
        o->SetLocalPosition(Vec3(at.x, at.y, 0));
        return o;
    }

    /// A static ground 20 m wide and 1 m thick whose top is at y = 0.
    GameObject* Ground() {
        GameObject* g = Make("Ground", {0, -0.5f});
        g->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Static);
        g->AddComponent<BoxCollider2D>()->SetSize({20, 1});
        return g;
    }

    /// A dynamic 1 m box.
    GameObject* Box(const std::string& name, Vec2 at) {
        GameObject* b = Make(name, at);
        b->AddComponent<Rigidbody2D>();
        b->AddComponent<BoxCollider2D>();
        return b;
    }

    PhysicsWorld* world_ = nullptr;
};

}  // namespace ov::test
