// Cost of the scene layer against plain code doing the same work:
//  - one frame of a scene of 1,000 objects with per-frame and fixed-step components, against a
//    plain vector of the same component objects calling the same virtual methods;
//  - one instantiation of a 300-object template, against building 300 plain objects;
//  - memory per scene object.
// The ratios are printed after the runs.
#include <benchmark/benchmark.h>

#include "TimeCapture.h"
#include <malloc.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "BenchWorlds.h"
#include "engine/Engine.h"
#include "scene/GameObject.h"
#include "base/Log.h"
#include "scene/Scene.h"
#include "templates/TemplateLibrary.h"
#include "time/Time.h"
#include "templates/TypeRegistry.h"

namespace {

namespace fs = std::filesystem;
using namespace ov;

// Public overrides, so the plain loop can make the same virtual calls the scene makes.
class BenchBehaviour : public Component {
public:
    void OnUpdate() override {}
    void OnFixedUpdate() override {}
};

class BenchMover : public BenchBehaviour {
    OV_COMPONENT(BenchMover)
    float speed = 1.5f;
    std::string label;
    Vec3 position{};
    void OnUpdate() override { position.x += speed * Time::Current().deltaTime; }
};

class BenchStepper : public BenchBehaviour {
    OV_COMPONENT(BenchStepper)
    float gain = 0.5f;
    float velocity = 0;
    void OnFixedUpdate() override { velocity = velocity * 0.99f + gain * Time::kFixedDelta; }
};

OV_REGISTER_COMPONENT(BenchMover, [](TypeBuilder<BenchMover>& t) {
    t.Field("speed", &BenchMover::speed).Field("label", &BenchMover::label);
});
OV_REGISTER_COMPONENT(BenchStepper, [](TypeBuilder<BenchStepper>& t) { t.Field("gain", &BenchStepper::gain); });

constexpr int kSceneObjects = 1000;
using bench::kTemplateObjects;

// A scratch folder with a data folder and an assets folder holding the 300-object template: a
// root, 30 groups under it, and up to 9 leaves under each group, 300 objects in all.
class Workspace {
public:
    Workspace() {
        std::random_device rd;
        root_ = fs::temp_directory_path() / ("orvantis-scene-bench-" + std::to_string(rd()));
        fs::create_directories(root_ / "assets" / "Prefabs");
        std::ofstream(root_ / "assets" / "Prefabs" / "Bench300.json") << bench::TemplateJson();
        objectsInTemplate_ = bench::kTemplateObjects;
    }
    ~Workspace() {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    EngineConfig Config() const { return EngineConfig{root_ / "data", root_ / "assets", true}; }
    int ObjectsInTemplate() const { return objectsInTemplate_; }

private:
    fs::path root_;
    int objectsInTemplate_ = 0;
};

Workspace& Space() {
    static Workspace w;
    return w;
}

// Half the objects carry a per-frame mover, every third one a fixed-step stepper too, and the
// rest both: every object has one or two components, as a level's objects do.
void Populate(Scene& scene, std::vector<std::unique_ptr<BenchBehaviour>>* plain) {
    for (int i = 0; i < kSceneObjects; ++i) {
        GameObject* o = scene.CreateObject("Object " + std::to_string(i));
        const bool mover = i % 3 != 1, stepper = i % 3 != 0;
        if (plain) {
            if (mover) plain->push_back(std::make_unique<BenchMover>());
            if (stepper) plain->push_back(std::make_unique<BenchStepper>());
        } else {
            if (mover) o->AddComponent<BenchMover>();
            if (stepper) o->AddComponent<BenchStepper>();
        }
    }
}

void BM_SceneFrame(benchmark::State& state) {
    Log::SetQuiet(true);
    Engine engine(Space().Config());
    Populate(engine.scene(), nullptr);
    engine.Frame(0.02f);  // start everything
    for (auto _ : state) engine.Frame(0.02f);  // exactly one fixed step a frame
    state.counters["objects"] = kSceneObjects;
}
BENCHMARK(BM_SceneFrame);

void BM_BareFrame(benchmark::State& state) {
    Log::SetQuiet(true);
    Engine engine(Space().Config());  // for the clock the components read
    std::vector<std::unique_ptr<BenchBehaviour>> plain;
    Populate(engine.scene(), &plain);
    engine.time().deltaTime = 0.02f;
    for (auto _ : state) {
        for (auto& c : plain) c->OnFixedUpdate();
        for (auto& c : plain) c->OnUpdate();
        benchmark::ClobberMemory();
    }
    state.counters["objects"] = kSceneObjects;
}
BENCHMARK(BM_BareFrame);

void BM_TemplateInstantiate(benchmark::State& state) {
    Log::SetQuiet(true);
    Engine engine(Space().Config());
    auto tpl = engine.templates().Load("Prefabs/Bench300");
    if (!tpl) {
        state.SkipWithError("the bench template did not load");
        return;
    }
    for (auto _ : state) {
        GameObject* root = engine.templates().Instantiate(*tpl, engine.scene());
        benchmark::DoNotOptimize(root);
        state.PauseTiming();
        engine.scene().Destroy(root);
        engine.scene().FlushDestroyed();
        state.ResumeTiming();
    }
    state.counters["objects"] = Space().ObjectsInTemplate();
}
BENCHMARK(BM_TemplateInstantiate)->Unit(benchmark::kMicrosecond);

// What the template describes, built by hand: the same names, transforms and components.
struct PlainObject {
    std::string name;
    Vec3 position{}, rotation{}, scale{1, 1, 1};
    std::vector<std::unique_ptr<BenchBehaviour>> components;
    std::vector<std::unique_ptr<PlainObject>> children;
};

std::unique_ptr<PlainObject> BuildPlain() {
    auto root = std::make_unique<PlainObject>();
    root->name = "Bench";
    auto m = std::make_unique<BenchMover>();
    m->speed = 2;
    root->components.push_back(std::move(m));
    int count = 1;
    for (int g = 0; g < 30; ++g) {
        auto group = std::make_unique<PlainObject>();
        group->name = "Group " + std::to_string(g);
        group->position = {1, 2, 0};
        auto s = std::make_unique<BenchStepper>();
        s->gain = 0.25f;
        group->components.push_back(std::move(s));
        ++count;
        for (int l = 0; l < 9 && count < kTemplateObjects; ++l, ++count) {
            auto leaf = std::make_unique<PlainObject>();
            leaf->name = "Leaf";
            leaf->position = {0.5f, 0, 0};
            leaf->scale = {2, 2, 1};
            auto lm = std::make_unique<BenchMover>();
            lm->speed = 1.5f;
            lm->label = "leaf";
            leaf->components.push_back(std::move(lm));
            group->children.push_back(std::move(leaf));
        }
        root->children.push_back(std::move(group));
    }
    return root;
}

void BM_BarePlainObjects(benchmark::State& state) {
    for (auto _ : state) {
        auto root = BuildPlain();
        benchmark::DoNotOptimize(root.get());
        state.PauseTiming();
        root.reset();
        state.ResumeTiming();
    }
    state.counters["objects"] = Space().ObjectsInTemplate();
}
BENCHMARK(BM_BarePlainObjects)->Unit(benchmark::kMicrosecond);


size_t HeapInUse() { return mallinfo2().uordblks; }

void ReportMemory() {
    Log::SetQuiet(true);
    Engine engine(Space().Config());
    const size_t before = HeapInUse();
    Populate(engine.scene(), nullptr);
    const size_t scene = HeapInUse() - before;
    std::vector<std::unique_ptr<BenchBehaviour>> plain;
    std::vector<std::unique_ptr<PlainObject>> objects;
    const size_t before2 = HeapInUse();
    for (int i = 0; i < kSceneObjects; ++i) {
        auto o = std::make_unique<PlainObject>();
        o->name = "Object " + std::to_string(i);
        if (i % 3 != 1) o->components.push_back(std::make_unique<BenchMover>());
        if (i % 3 != 0) o->components.push_back(std::make_unique<BenchStepper>());
        objects.push_back(std::move(o));
    }
    const size_t bare = HeapInUse() - before2;
    std::printf("memory: %.0f bytes a scene object with its components (plain objects: %.0f bytes)\n",
                double(scene) / kSceneObjects, double(bare) / kSceneObjects);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    TimeCapture times;
    benchmark::RunSpecifiedBenchmarks(&times);
    auto ratio = [&](const char* scene, const char* bare, const char* what) {
        const double s = times.Nanos(scene), b = times.Nanos(bare);
        if (s <= 0 || b <= 0) return;
        std::printf("%s: scene %.1f us, plain %.1f us, ratio %.2f\n", what, s / 1e3, b / 1e3, s / b);
    };
    ratio("BM_SceneFrame", "BM_BareFrame", "frame of 1000 objects");
    ratio("BM_TemplateInstantiate", "BM_BarePlainObjects", "instantiate 300 objects");
    ReportMemory();
    benchmark::Shutdown();
    return 0;
}
