#pragma once
// A component that writes every engine callback it receives into one journal ("Name.create"),
// with optional hooks so a test can act from inside a callback. Registered as "LifecycleProbe"
// by LifecycleTest.cpp, so templates of the platform tests may use it.
#include <functional>
#include <string>
#include <vector>

#include "scene/Component.h"
#include "scene/GameObject.h"
#include "templates/TypeRegistry.h"

namespace ov::test {

class LifecycleProbe : public Component {
    OV_COMPONENT(LifecycleProbe)

    using Hook = std::function<void(LifecycleProbe&)>;

    /// Name written in the journal; the object's name when empty.
    std::string label;
    int value = 0;
    Hook onCreate, onEnable, onDisable, onStart, onUpdate, onFixedUpdate, onDestroyed, onQuit;

    /// Runs in every probe's creation handler (templates cannot carry hooks).
    static inline Hook everyCreate;

    static std::vector<std::string>& Journal() {
        static std::vector<std::string> journal;
        return journal;
    }
    /// The journal as one line ("A.create A.enable"), emptied.
    static std::string Take() {
        std::string out;
        for (const auto& e : Journal()) out += (out.empty() ? "" : " ") + e;
        Journal().clear();
        return out;
    }
    static void Reset() {
        Journal().clear();
        everyCreate = nullptr;
    }

    std::string Who() const { return label.empty() ? gameObject().name : label; }

protected:
    void OnCreate() override {
        Note("create", onCreate);
        if (everyCreate) {
            Hook h = everyCreate;
            h(*this);
        }
    }
    void OnEnable() override { Note("enable", onEnable); }
    void OnDisable() override { Note("disable", onDisable); }
    void OnStart() override { Note("start", onStart); }
    void OnUpdate() override { Note("update", onUpdate); }
    void OnFixedUpdate() override { Note("fixed", onFixedUpdate); }
    void OnDestroyed() override { Note("destroyed", onDestroyed); }
    void OnApplicationQuit() override { Note("quit", onQuit); }

private:
    void Note(const char* what, const Hook& hook) {
        Journal().push_back(Who() + "." + what);
        if (hook) {
            Hook h = hook;  // the hook may replace itself
            h(*this);
        }
    }
};

}  // namespace ov::test
