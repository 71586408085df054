#pragma once
// Single instance of a scene component: found in the scene on first access, or created on a new
// object when the scene has none. Answers nothing once the application has begun to quit.
#include <cstdint>
#include <mutex>
#include <string>

#include "foundation/TypeNames.h"
#include "scene/Component.h"
#include "engine/RunningEngine.h"
#include "scene/GameObject.h"
#include "base/Log.h"
#include "scene/Object.h"
#include "scene/Scene.h"

template <class T>
class MonoSingleton : public ov::Component {
public:
    static T* Instance() {
        if (ApplicationIsQuitting()) {
            if (ov::Log::IsDebugBuild())
                ov::Log::Warning("[Singleton] " + FullTypeName<T>() +
                                 " already destroyed on application quit. Won't create again - returning null.");
            return nullptr;
        }
        std::lock_guard<std::recursive_mutex> lock(_lock);
        if (T* live = _instance.Get(); live && !live->IsDestroying()) return live;
        ov::Scene* running = ov::RunningEngine::CurrentScene();
        if (!running) return nullptr;
        ov::Scene& scene = *running;
        T* found = scene.FindObjectOfType<T>();
        _instance = found;
        if (scene.CountObjectsOfType<T>() > 1) {
            if (ov::Log::IsDebugBuild())
                ov::Log::Warning("[Singleton] " + SimpleTypeName<T>() + " should never be more than 1 in scene!");
            return found;
        }
        if (!found) {
            ov::GameObject* holder = scene.CreateObject("(singleton) " + FullTypeName<T>());
            found = holder->AddComponent<T>();
            _instance = found;
            if (isGolbal) holder->dontDestroyOnLoad = true;
        }
        return found;
    }

    /// True once this application run has begun to quit; never reset within the run. A new
    /// engine in the same process (tests) is a new run.
    static bool ApplicationIsQuitting() { return _quitRun != 0 && _quitRun == ov::RunningEngine::RunSerial(); }

    /// Resets the per-type state between tests that each build a fresh engine.
    static void ResetForTests() {
        _quitRun = 0;
        _instance.Reset();
    }

protected:
    void OnApplicationQuit() override { _quitRun = ov::RunningEngine::RunSerial(); }

private:
    static inline ov::Handle<T> _instance;
    static inline std::recursive_mutex _lock;
    static inline uint64_t _quitRun = 0;  // the run whose quit notification arrived
    static inline bool isGolbal = true;
};
